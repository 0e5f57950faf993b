/*
 * Runs the in-game console: it builds the panel, slides it in and out, and turns typed lines, key
 * binds and calls from other code into commands. A line is split into words, matched by name
 * against a shared command table and run, with failures printed to the log instead of thrown on.
 * Custom commands and binds hold strings that RunCommandString splits and feeds back through the
 * same path. One console exists at a time; Awake claims the shared instance, and Start fills the
 * table before it restores custom entries. The hint and Tab completion read that same table, so
 * they follow its order.
 */
#include "core/ConsoleScript.h"

#include <algorithm>
#include <cstdio>

#include "body/Body.h"
#include "core/ConsoleParsers.h"
#include "core/KeyBinds.h"
#include "core/UIUtil.h"
#include "core/ZQConsoleLogSink.h"
#include "core/ZQInput.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"

// Set by Awake and cleared by OnDestroy or a statics reset. It can be null, so code outside the
// class tests it before use.
ConsoleScript* ConsoleScript::instance = nullptr;

namespace {

// Initialized at program start only for its side effect of registering the reset. Emptying the
// command table matters because Start registers the built-in commands only when it finds the table
// empty.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ConsoleScript", [] {
    ConsoleScript::Commands().clear();
    ConsoleScript::instance = nullptr;
  });
  return true;
}();

bool ContainsIgnoreCase(const std::string& hay, const std::string& needle) {
  return eng::ToLower(hay).find(eng::ToLower(needle)) != std::string::npos;
}

std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

eng::Color WithAlpha(eng::Color c, float a) { return {c.r, c.g, c.b, a}; }

// The console's interface: a canvas with the sliding panel (log area over the
// input line) and the hint box that follows the caret.
eng::GameObject* BuildConsoleObject(const eng::TemplateContext& ctx) {
  using namespace eng;
  using namespace eng::ui;
  GameObject* root = GameObject::Create("Console", ctx.parent);
  // Typing reaches the input field through the UI event system; make one if the scene has none.
  if (!EventSystem::current()) {
    GameObject* es = GameObject::Create("Console EventSystem", root);
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
  }
  GameObject* canvasGo = GameObject::Create("ConsoleCanvas", root);
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->SetSortingOrder(30000);
  canvasGo->AddComponent<GraphicRaycaster>();

  GameObject* panel = GameObject::Create("ConsoleRect", canvasGo);
  // The panel hangs from the top edge of the screen with its pivot at its bottom. At y = 200 it
  // sits wholly above the screen; at y = -300 a 300-high panel exactly fills the top 300 units.
  // HandleConsoleActiveState moves it between such positions.
  auto* panelRt = UIUtil::PlaceRect(panel, {0, 1}, {1, 1}, {0.5f, 0}, {0, 200}, {0, 300});

  GameObject* logGo = GameObject::Create("Log", panel);
  // 268 is the panel's 300 less the 32 of the input line. ApplySettings recomputes this for the
  // configured height.
  auto* logRt = UIUtil::PlaceRect(logGo, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {1, 268});
  auto* logImage = logGo->AddComponent<Image>();
  logGo->AddComponent<RectMask2D>();
  GameObject* logTextGo = GameObject::Create("LogText", logGo);
  auto* logTextRt = UIUtil::PlaceRect(logTextGo, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-12, -8});
  logTextRt->SetAnchoredPosition({6, 4});
  auto* logText = logTextGo->AddComponent<Text>();
  logText->fontSize = 15;
  // Anchored at the bottom and allowed to overflow, so the newest lines stay visible while older
  // ones run out at the top, where the mask on the log area cuts them off.
  logText->alignment = TextAnchor::LowerLeft;
  logText->overflowMode = Text::Overflow::Overflow;

  GameObject* inputGo = GameObject::Create("Input", panel);
  UIUtil::PlaceRect(inputGo, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 32});
  auto* inputImage = inputGo->AddComponent<Image>();
  GameObject* inputTextGo = GameObject::Create("Text", inputGo);
  auto* itRt = UIUtil::PlaceRect(inputTextGo, {0, 0}, {1, 1}, {0, 0}, {8, 0}, {-16, 0});
  (void)itRt;
  auto* inputText = inputTextGo->AddComponent<Text>();
  inputText->fontSize = 17;
  inputText->alignment = TextAnchor::MiddleLeft;
  inputText->enableWordWrapping = false;
  // Tags being typed show as plain characters here, while the log and hint texts interpret them.
  inputText->richText = false;
  auto* field = inputGo->AddComponent<InputField>();
  // The same limit RunCommandString enforces on its strings.
  field->characterLimit = ConsoleScript::kMaxLineChars;
  field->textComponent = inputText;
  field->targetGraphic = inputImage;

  GameObject* hintGo = GameObject::Create("Description", canvasGo);
  UIUtil::PlaceRect(hintGo, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {560, 160});
  auto* hintImage = hintGo->AddComponent<Image>();
  GameObject* hintTextGo = GameObject::Create("DescriptionText", hintGo);
  UIUtil::PlaceRect(hintTextGo, {0, 0}, {1, 1}, {0, 0}, {6, 4}, {-12, -8});
  auto* hintText = hintTextGo->AddComponent<Text>();
  hintText->fontSize = 15;
  hintGo->SetActive(false);

  auto* c = root->AddComponent<ConsoleScript>();
  c->input = field;
  c->consoleCanvas = canvasGo;
  c->consoleRect = panelRt;
  c->logRect = logRt;
  c->logImage = logImage;
  c->logText = logText;
  c->inputImage = inputImage;
  c->descriptionBack = hintGo;
  c->descriptionImage = hintImage;
  c->descriptionText = hintText;
  // Has to follow the assignments above: ApplySettings skips widgets that are null, so an earlier
  // call would leave them unstyled.
  c->ApplySettings();
  return root;
}

}  // namespace

// With keepEmpty, "heal " gives "heal" and an empty word, which tells the hint that the first
// argument has been started. Without it, as used for running lines, "tp  player" gives just two
// words.
std::vector<std::string> SplitConsoleWords(const std::string& text, bool keepEmpty) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t sp = text.find(' ', start);
    std::string w = text.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
    if (keepEmpty || !w.empty()) out.push_back(std::move(w));
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  // Splitting an empty text yields one empty word; callers expect an empty list instead.
  if (keepEmpty && text.empty()) out.clear();
  return out;
}

// A function-local static is built on first use, so the table is ready no matter which file's
// static initializers run first.
std::vector<std::shared_ptr<Command>>& ConsoleScript::Commands() {
  static std::vector<std::shared_ptr<Command>> commands;
  return commands;
}

void ConsoleScript::RegisterTemplate() {
  if (!eng::Templates::Exists(kTemplatePath)) eng::Templates::Register(kTemplatePath, BuildConsoleObject);
}

// Creates the console on demand. Callers test `instance` again afterwards, because only Awake sets
// it.
void ConsoleScript::CheckForConsole() {
  if (instance) return;
  RegisterTemplate();
  eng::Templates::Instantiate(kTemplatePath, {0, 0, 0}, 0);
}

void ConsoleScript::ExecuteCommand(const std::string& command) {
  CheckForConsole();
  if (!instance) return;
  instance->TryExecuteCommand(SplitConsoleWords(command, false), true);
}

void ConsoleScript::Alert(const std::string& message) {
  CheckForConsole();
  if (!instance) return;
  // Opened first, so the message is actually seen. Alert then goes through the "log" command, so
  // runs of blanks in the message shrink to one.
  if (!instance->active) instance->ToggleActiveState();
  ExecuteCommand("log " + message);
}

// --- Searches ---------------------------------------------------------------------------

Command* ConsoleScript::SearchExact(const std::string& in) {
  // Ignores case and takes the first match, so a built-in command wins over a custom one restored
  // later under the same name. The pointer is borrowed from the table and is valid only while the
  // entry stays there.
  for (auto& c : Commands())
    if (eng::EqualsIgnoreCase(c->name, in)) return c.get();
  return nullptr;
}

std::vector<Command*> ConsoleScript::Search(const std::string& in) {
  // Matches anywhere in the name, ignoring case: "log" finds log, copylog, loglocale and
  // errorlogging, in that order.
  std::vector<Command*> out;
  for (auto& c : Commands())
    if (ContainsIgnoreCase(c->name, in)) out.push_back(c.get());
  return out;
}

Command* ConsoleScript::SearchFirst(const std::string& in) {
  // Walks the table in the same order as Search, so Tab completes to the entry the hint shows
  // first: "he" becomes help, which is registered before heal.
  for (auto& c : Commands())
    if (ContainsIgnoreCase(c->name, in)) return c.get();
  return nullptr;
}

std::vector<std::string> ConsoleScript::SearchArgumentAutofill(const std::string& in,
                                                               const std::vector<std::string>& fills) {
  std::vector<std::string> out;
  // Unlike command names, suggestions are matched case-sensitively. An empty word matches them
  // all, which shows the full list as soon as an argument is begun.
  for (auto& f : fills)
    if (f.find(in) != std::string::npos) out.push_back(f);
  return out;
}

const std::string* ConsoleScript::SearchArgumentAutofillFirst(const std::string& in,
                                                              const std::vector<std::string>& fills) {
  // The result points into the caller's list and must not be kept after that list changes.
  for (auto& f : fills)
    if (f.find(in) != std::string::npos) return &f;
  return nullptr;
}

// --- Lifecycle ------------------------------------------------------------------------------

void ConsoleScript::Awake() {
  // A second console removes itself before touching the shared pointer, so the first stays in
  // charge.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  settings = ConsoleSettings::Read().value_or(ConsoleSettings::defaultSettings());
  // Start refills this list from the settings, after the commands have been registered.
  customBinds.clear();
  ApplySettings();
}

void ConsoleScript::Start() {
  active = false;
  logs.clear();
  executedCommands.clear();
  // Built-in commands go in before the custom ones below, which gives them precedence in exact
  // lookups.
  if (Commands().empty()) RegisterAllCommands();
  // Restoring stops at the first stored entry that does not parse; the file itself is kept.
  try {
    // Empty words are kept so that each stored field holds its place: "hi Says_hi log_hi" is read
    // as name, description and commands.
    for (const std::string& line : settings.customCommands) AddCustomCommand(SplitConsoleWords(line, true));
    for (const auto& [name, cmd] : settings.customBinds) customBinds.emplace_back(console::ParseKeycode(name), cmd);
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Console] console.json: stopped restoring at a bad entry: ") + e.what());
  }
  // The listener captures this object, so OnDestroy has to remove it before the object goes away.
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [this](const std::string&, eng::LoadSceneMode) { SceneChanged(); });
  HandleConsoleActiveState();
  eng::Time::SetMaximumDeltaTime(0.5f);
  if (input) {
    input->onSubmit.RemoveAllListeners();
    // Return can reach SubmitConsoleInput both through this event and through the key test in
    // Update; the frame check there keeps the line from running twice.
    input->onSubmit.AddListener([this](const std::string&) {
      if (active) SubmitConsoleInput();
    });
  }
}

void ConsoleScript::OnDestroy() {
  // The engine may already be gone when the console is destroyed at shutdown.
  if (sceneListener_ && eng::Engine::currentOrNull())
    eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  // A rejected duplicate is destroyed too and must not clear the pointer to the console that
  // stays.
  if (instance == this) instance = nullptr;
}

void ConsoleScript::SceneChanged() {
  // The stored no-clip position belongs to the old scene; kept on, it would pull the new body
  // there on the next Update.
  noClip = false;
  noClipPos = {};
}

float ConsoleScript::panelY() const { return consoleRect ? consoleRect->anchoredPosition().y : 200.0f; }

void ConsoleScript::HandleConsoleActiveState() {
  int key = KeyBinds::GetBind("console");
  // A key of 0 means the console has no bind.
  if (key && ZQInput::GetKeyDown(key)) ToggleActiveState();
  if (!consoleRect) return;
  float y = panelY();
  // The canvas is on only while the panel is below y = 150, so it stays visible for most of the
  // closing slide and is switched off near the end.
  bool show = y < 150;
  if (consoleCanvas && consoleCanvas->activeSelf() != show) consoleCanvas->SetActive(show);
  // The field can take focus only once the canvas is shown.
  if (show && active) FocusInput();
  float target = active ? -settings.consoleHeight : 200.0f;
  // Each frame covers a share of the remaining distance: from 200 toward -300 with a frame of
  // 0.025 s, t is 0.2 and y becomes 100. The clamp stops a long frame from overshooting the
  // target. Unscaled time keeps the slide working while the game is paused.
  float t = std::clamp(8.0f * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
  consoleRect->SetAnchoredPosition({0, y + (target - y) * t});
}

void ConsoleScript::Update() {
  HandleConsoleActiveState();
  // Binds are off while the console is open, so typing a bound letter does not trigger it.
  if (!active) HandleBinds();
  PlayerCamera* pc = PlayerCamera::main;
  if (noClip && pc && pc->body) {
    // No-clip moves 20 units per second, or 80 with Shift, for a unit-length direction. It uses
    // scaled time, so it stops when the game is paused and follows the timescale command.
    float speed = eng::Time::deltaTime() * 20 * (ZQInput::GetKey(eng::KeyCode::LeftShift) ? 4.0f : 1.0f);
    noClipPos = noClipPos + pc->body->moveDir * speed;
    pc->body->transform().SetPosition({noClipPos.x, noClipPos.y, 0});
  }
  if (pc && pc->isFreecam) {
    // Opposite keys cancel out: holding both left and right gives 0.
    float d = float(ZQInput::GetKey(eng::KeyCode::RightArrow)) - float(ZQInput::GetKey(eng::KeyCode::LeftArrow));
    float e = float(ZQInput::GetKey(eng::KeyCode::UpArrow)) - float(ZQInput::GetKey(eng::KeyCode::DownArrow));
    // Unscaled, unlike no-clip, so the free camera can still move while the game is paused.
    float s = (ZQInput::GetKey(eng::KeyCode::LeftShift) ? 60.0f : 10.0f) * eng::Time::unscaledDeltaTime();
    freecamPos = freecamPos + eng::Vector2{d, e} * s;
  }
  if (!active || !input) return;
  std::string hint = DescriptionFor(SplitConsoleWords(input->text(), true));
  if (descriptionText) descriptionText->SetText(hint);
  if (descriptionBack && descriptionBack->activeSelf() != !hint.empty()) descriptionBack->SetActive(!hint.empty());
  if (descriptionBack && !hint.empty()) {
    // Under the caret: 35 units below the input line, as far right as the caret.
    auto* rt = descriptionBack->GetComponent<eng::ui::RectTransform>();
    eng::Vector2 top;
    float h = 0;
    float x = 8;
    if (input->textComponent) {
      input->textComponent->CaretLocal(size_t(input->caretPosition()), top, h);
      x += top.x;
    }
    // With the panel at y = -300 the hint sits at -335. While the panel is still above the top
    // edge, the limit of 0 holds the hint at -35, so it does not start off screen.
    if (rt) rt->SetAnchoredPosition({x, std::min(panelY(), 0.0f) - 35.0f});
  }
  if (ZQInput::GetKeyDown(eng::KeyCode::Tab)) {
    SetInputText(CompletionFor(SplitConsoleWords(input->text(), true), input->text()));
  }
  if (ZQInput::GetKeyDown(eng::KeyCode::Return) || ZQInput::GetKeyDown(eng::KeyCode::KeypadEnter))
    SubmitConsoleInput();
  if (ZQInput::GetKeyDown(eng::KeyCode::UpArrow)) GoToCommandHistory(-1);
  if (ZQInput::GetKeyDown(eng::KeyCode::DownArrow)) GoToCommandHistory(1);
}

void ConsoleScript::SetInputText(const std::string& text) {
  if (!input) return;
  input->SetTextWithoutNotify(text);
  // The caret counts UTF-16 units, not bytes, so the byte length would overshoot for text with
  // non-ASCII characters.
  input->SetCaretPosition(int(eng::Utf16Length(text)));
}

// --- Running lines --------------------------------------------------------------------------

void ConsoleScript::ToggleActiveState() {
  active = !active;
  if (!active) return;
  // May do nothing on this frame if the canvas is still hidden; HandleConsoleActiveState asks
  // again on each frame while the console is open and shown.
  FocusInput();
  if (!registeredSpawnEntities) RegisterSpawnEntities();
  // LogToConsole does not redraw while the console is closed, so lines that arrived meanwhile are
  // brought in here.
  UpdateLogScreen();
}

void ConsoleScript::FocusInput() {
  if (!input || input->isFocused() || !input->isActiveAndEnabled()) return;
  if (auto* es = eng::ui::EventSystem::current()) es->SetSelectedGameObject(input->gameObject());
  input->ActivateInputField();
}

void ConsoleScript::SubmitConsoleInput() {
  if (!input) return;
  int64_t frame = eng::Time::frameCount();
  // Lets through one submission per frame.
  if (lastConsoleSubmitFrame == frame) return;
  lastConsoleSubmitFrame = frame;
  TryExecuteCommand(SplitConsoleWords(input->text(), false), true);
  // The field gives up focus on Return; keep typing possible while the console stays open
  // (on phones this also keeps the on-screen keyboard up).
  if (active) FocusInput();
}

void ConsoleScript::TryExecuteCommand(const std::vector<std::string>& args, bool addToLog) {
  // Blank lines are ignored and do not enter the history. From here on, exceptions derived from
  // std::exception end as an orange log line, so one failing command does not stop its caller.
  if (args.empty() || args[0].empty()) return;
  if (Command* cmd = SearchExact(args[0])) {
    // Hold the command while it runs: a custom command may remove itself.
    std::shared_ptr<Command> keep;
    for (auto& c : Commands())
      if (c.get() == cmd) keep = c;
    try {
      keep->action(args);
    } catch (const std::exception& e) {
      LogToConsole("<color=orange>Command \"" + args[0] + "\" failed: " + e.what() + "</color>");
    }
  } else {
    LogToConsole("<color=orange>Invalid command \"" + args[0] + "\"</color>");
  }
  // Commands run from a custom command, bind or repeat pass false, so they neither fill the
  // history nor clear what is being typed.
  if (addToLog) {
    executedCommands.push_back(input ? input->text() : std::string());
    if (input) input->SetTextWithoutNotify("");
    selectedCommandIndex = kHistoryPastEnd;
  }
}

void ConsoleScript::RunCommandString(const std::string& commandstr) {
  // A custom command or bind may run itself; without a limit that recursion would
  // overflow the stack (and, stored in console.json, on every start).
  static int depth = 0;
  if (depth >= kMaxCommandNesting) throw CommandError("Commands nest too deeply (does a command run itself?)");
  // The destructor lowers the count on every way out, including the exceptions thrown below.
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } guard;
  if (eng::Utf16Length(commandstr) > size_t(kMaxLineChars))
    throw CommandError("The line is longer than " + std::to_string(kMaxLineChars) + " characters.");
  std::string s = commandstr;
  // Underscores turn into blanks throughout the string, so "log_hi;tp_player" runs "log hi" and
  // then "tp player". An argument that needs a real underscore cannot be passed this way.
  std::replace(s.begin(), s.end(), '_', ' ');
  size_t start = 0;
  for (;;) {
    size_t semi = s.find(';', start);
    std::string part = s.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    // A failing part is logged inside this call and the next part still runs. Empty parts, as in
    // "a;;b", are skipped there as well.
    TryExecuteCommand(SplitConsoleWords(part, false), false);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
}

// Runs the string once at once, then waits after each round in real seconds, so the timescale does
// not stretch the delay. Arguments are taken by value because they must survive across the waits.
eng::Routine ConsoleScript::RepeatCommand(RepeatCommandArgs a) {
  for (int i = 0; i < a.times; ++i) {
    RunCommandString(a.commands);
    co_await eng::WaitRealSeconds(a.repeatTime);
  }
}

void ConsoleScript::LogToConsole(const std::string& text) {
  if (!echo) return;
  int seconds = int(eng::Time::realtimeSinceStartup());
  // Minutes wrap after an hour: 3725 seconds is 62 minutes and 5 seconds, shown as "02:05".
  std::string stamp = TwoDigits((seconds / 60) % 60) + ":" + TwoDigits(seconds % 60);
  logs.push_back("[<alpha=#55>" + stamp + "<alpha=#FF>] " + text);
  // One entry is added per call, so dropping the single oldest is enough to hold the limit.
  if (int(logs.size()) > kMaxLogs) logs.erase(logs.begin());
  if (active) UpdateLogScreen();
}

void ConsoleScript::UpdateLogScreen() {
  if (!logText) return;
  std::string all;
  for (size_t i = 0; i < logs.size(); ++i) {
    if (i) all += "\n";
    all += logs[i];
  }
  logText->SetText(all);
}

void ConsoleScript::ClearLog() {
  // Only the shown log goes; the history of typed lines stays available to the arrow keys.
  logs.clear();
  if (logText) logText->SetText("");
}

void ConsoleScript::GoToCommandHistory(int change) {
  if (executedCommands.empty()) return;
  // After a submission the index stands past the end, and the two clamps bring it to the newest
  // line: with three lines, Up gives index 2, then 1, then 0. It stops at either end and does not
  // wrap.
  selectedCommandIndex = std::max(0, selectedCommandIndex + change);
  selectedCommandIndex = std::min(selectedCommandIndex, int(executedCommands.size()) - 1);
  SetInputText(executedCommands[size_t(selectedCommandIndex)]);
}

// --- Hint and completion --------------------------------------------------------------------

std::string ConsoleScript::DescriptionFor(const std::vector<std::string>& words) const {
  // While the first word is being typed, this lists every command containing it; after the first
  // blank, it switches to the arguments of the exactly named command.
  if (words.empty() || words[0].empty()) return {};
  std::string out;
  if (words.size() == 1) {
    auto found = Search(words[0]);
    if (found.empty()) return "<color=orange>Invalid command \"" + words[0] + "\"";
    for (size_t i = 0; i < found.size(); ++i) {
      if (i == 0) out += "<color=yellow>" + found[i]->GetShortDescription(true) + "\n" + "</color>";
      else out += found[i]->GetShortDescription(false) + "\n";
    }
    return out;
  }
  Command* cmd = SearchExact(words[0]);
  if (!cmd) return "<color=orange>Invalid command \"" + words[0] + "\"";
  // The command word is not an argument and the last word is the one being edited: "spawn x cur"
  // has three words, so argument 1 is highlighted.
  int pos = int(words.size()) - 2;
  out = cmd->name + " ";
  for (size_t i = 0; i < cmd->argDescription.size(); ++i) {
    const auto& a = cmd->argDescription[i];
    if (int(i) == pos) out += "<color=yellow>[" + a.shortDesc + " - " + a.longDesc + "] </color>";
    else out += "[" + a.shortDesc + "] ";
  }
  if (const auto* fills = cmd->Autofill(pos)) {
    out += "\n";
    auto matches = SearchArgumentAutofill(words.back(), *fills);
    for (size_t i = 0; i < matches.size(); ++i) {
      if (i == 0) out += "<color=yellow>" + matches[i] + "\n" + "</color>";
      else out += matches[i] + "\n";
    }
  }
  return out;
}

std::string ConsoleScript::CompletionFor(const std::vector<std::string>& words, const std::string& text) const {
  // Returns the full new text of the input line. When the command is unknown, or nothing matches
  // its name, the typed words are kept.
  if (words.empty() || words[0].empty()) return text;
  if (words.size() == 1) {
    if (Command* c = SearchFirst(words[0])) return c->name + " ";
    return text;
  }
  std::string out = text;
  if (Command* cmd = SearchExact(words[0])) {
    if (const auto* fills = cmd->Autofill(int(words.size()) - 2)) {
      if (const std::string* first = SearchArgumentAutofillFirst(words.back(), *fills)) {
        out.clear();
        // Only the last word is replaced, and earlier empty words keep their blanks. "addxp s"
        // becomes "addxp str " because "str" is the first suggestion containing "s".
        for (size_t i = 0; i + 1 < words.size(); ++i) {
          if (i) out += ' ';
          out += words[i];
        }
        out += " " + *first;
      }
    }
  }
  // Finishes a number left open, so "tp 12," becomes "tp 12,0 " and parses as a position.
  if (!out.empty() && (out.back() == ',' || out.back() == '.')) out += "0";
  out += " ";
  return out;
}

// --- Settings, custom commands and binds ----------------------------------------------------

void ConsoleScript::ApplySettings() {
  // Pushes the settings into the widgets; the ones not yet assigned are skipped. The log area
  // gives up 32 units to the input line.
  if (logRect) logRect->SetSizeDelta({1, settings.consoleHeight - 32});
  if (consoleRect) consoleRect->SetSizeDelta({0, settings.consoleHeight});
  // The alpha stored with the background color is replaced: the log and hint stay slightly
  // see-through, the input line is opaque.
  if (logImage) logImage->color = WithAlpha(settings.backgroundColor, 226.0f / 255.0f);
  if (inputImage) inputImage->color = WithAlpha(settings.backgroundColor, 1);
  if (descriptionImage) descriptionImage->color = WithAlpha(settings.backgroundColor, 197.0f / 255.0f);
  if (input && input->textComponent) input->textComponent->color = settings.textColor;
  if (logText) logText->color = settings.textColor;
  if (descriptionText) descriptionText->color = settings.textColor;
}

void ConsoleScript::AddCustomCommand(const std::vector<std::string>& args) {
  if (args.size() < 3) throw CommandError("a custom command needs a name, a description and commands");
  std::string name = args[0];
  // The command word ends at the first blank, so a name containing one could not be matched when
  // typed.
  std::replace(name.begin(), name.end(), ' ', '.');
  std::string description = args[1];
  std::replace(description.begin(), description.end(), '_', ' ');
  std::string commands = args[2];
  // The command string is captured by value with its underscores intact, since RunCommandString
  // converts them on each run. The console is looked up at that time, so the entry outlives any
  // one console.
  auto cmd = std::make_shared<Command>(name, description, [commands](const std::vector<std::string>&) {
    if (ConsoleScript::instance) ConsoleScript::instance->RunCommandString(commands);
  });
  cmd->custom = true;
  Commands().push_back(std::move(cmd));
}

void ConsoleScript::HandleBinds() {
  // A bind may change the list (a "bind clear" in its own string): iterate a copy.
  auto binds = customBinds;
  for (const auto& [key, cmd] : binds)
    if (ZQInput::GetKeyDown(key)) {
      // Caught per bind, so a string that is too long or nested too deeply does not keep other
      // binds pressed in the same frame from running.
      try {
        RunCommandString(cmd);
      } catch (const std::exception& e) {
        LogToConsole(std::string("<color=orange>Bind failed: ") + e.what() + "</color>");
      }
    }
}
