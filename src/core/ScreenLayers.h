#pragma once
// The stacking layers of the game's surfaces (eng::Stacking: higher is on top;
// what declares nothing is at 0). A modal surface takes the pointer, hover and
// keys of everything below its layer; these are the only numbers that say
// what lies over what.
namespace ScreenLayers {
constexpr int kGamePanels = 500;       // trade, customizer, container, crafting, music: panels over the world
constexpr int kStory = 1000;           // the story panel covers the menu and the game
constexpr int kStorySkip = 1001;       // its skip button stays on it
constexpr int kSettingsWindow = 2000;  // the settings windows (old and new)
constexpr int kAnimatorConfirm = 2050; // the menu's question before the studio replaces a saved run
constexpr int kModManager = 2100;
constexpr int kNameDialog = 2200;      // the plaza's nickname dialog
constexpr int kFileChooser = 3000;     // opened from the settings window and the mod manager
constexpr int kNotices = 100000;       // achievement toasts: seen over everything but the fade
constexpr int kSessionNotice = 150000; // a failed multiplayer link: read over every menu and panel
constexpr int kScreenFade = 200000;    // the screen fade and what follows the pointer
}  // namespace ScreenLayers
