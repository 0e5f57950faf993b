#pragma once
// The object templates of the story's end (built in code with our own pixel
// art): the end lab's controller with its scene, the guards and their doors,
// the lab doors, the blood and spark effects.
class StoryTemplates {
 public:
  static void RegisterAll();
};
