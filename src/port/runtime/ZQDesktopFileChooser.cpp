/*
 * Implements the picker bridge as an in-game window that browses one folder tree. Awake registers
 * the component as the bridge; the picker then calls Pick, which resets the window and lists the
 * root through Refresh. OnGUI draws that listing and turns clicks into Choose, Up or Cancel.
 * Choosing a file or cancelling goes through Answer, which closes the window and stores a string
 * that the picker's next poll fetches with ConsumeResult. The listing is only a snapshot, so
 * Choose checks the disk again before it acts.
 */
#include "port/runtime/ZQDesktopFileChooser.h"

#include "core/ScreenLayers.h"
#include "core/ZQInput.h"
#include "engine/gui/Stacking.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"

namespace fs = std::filesystem;

ZQDesktopFileChooser* ZQDesktopFileChooser::instance = nullptr;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQDesktopFileChooser", [] { ZQDesktopFileChooser::instance = nullptr; });
  return true;
}();

std::string Lower(std::string s) {
  // The cast is needed because tolower is undefined for negative values, which bytes above 127 can
  // be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  // Text made up only of blanks has no first non-blank position and gives an empty string, which
  // ExtensionsFor reads as no restriction.
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// An entry the chooser may show: a real folder or regular file, never a link (a link could
// lead out of the import folder).
bool Usable(const fs::path& p, bool& folder) {
  std::error_code ec;
  // symlink_status looks at the entry itself. Plain status would follow a link and report its
  // target, so the link test could never succeed.
  fs::file_status st = fs::symlink_status(p, ec);
  if (ec || fs::is_symlink(st)) return false;
  folder = fs::is_directory(st);
  return folder || fs::is_regular_file(st);
}
}  // namespace

void ZQDesktopFileChooser::Install() {
  if (!eng::Engine::FindObjectsOfType<ZQDesktopFileChooser>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQDesktopFileChooser>();
}

void ZQDesktopFileChooser::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  ZQAndroidDocumentPicker::SetBridge(this);
  // The entry's callback captures this, so OnDestroy has to remove it before the component is
  // gone. It reads the open flag at each call, so opening and closing need no further
  // registration.
  eng::Stacking::AddModal({kObjectName, ScreenLayers::kFileChooser, [this] { return open; }, this, {}});
}

void ZQDesktopFileChooser::OnDestroy() {
  if (instance != this) return;
  // The bridge is unset only while it is still this object; one installed by someone else in the
  // meantime stays.
  if (ZQAndroidDocumentPicker::Bridge() == this) ZQAndroidDocumentPicker::SetBridge(nullptr);
  eng::Stacking::Remove(kObjectName);
  instance = nullptr;
}

fs::path ZQDesktopFileChooser::Root() { return eng::Files::DataDir() / kImportFolder; }

std::set<std::string> ZQDesktopFileChooser::ExtensionsFor(const std::string& mimeCsv) {
  std::set<std::string> out;
  std::stringstream in(mimeCsv);
  std::string type;
  while (std::getline(in, type, ',')) {
    type = Lower(Trim(type));
    if (type == "*/*" || type.empty()) return {};
    if (type == "audio/*") out.insert({".ogg", ".wav", ".mp3", ".flac"});
    else if (type == "image/*") out.insert({".png", ".jpg", ".jpeg", ".webp"});
    else if (type == "image/png") out.insert(".png");
    else if (type == "image/jpeg") out.insert({".jpg", ".jpeg"});
    else if (type == "image/webp") out.insert(".webp");
    else if (type == "application/zip" || type == "application/x-zip-compressed") out.insert(".zip");
    else if (type == "audio/ogg") out.insert(".ogg");
    else if (type == "audio/wav" || type == "audio/x-wav") out.insert(".wav");
    else if (type == "audio/mpeg") out.insert(".mp3");
    // Any other type (a raw "application/octet-stream" among them) only widens a list whose
    // other types name the files; alone it offers every file.
  }
  return out;
}

void ZQDesktopFileChooser::Pick(const std::string& mimeCsv) {
  extensions = ExtensionsFor(mimeCsv);
  relative.clear();
  // An answer that was never fetched must not be taken for the answer to this request.
  result.clear();
  scroll = {};
  // Creating the folder up front gives the player a place to put files even on the first request.
  eng::Files::CreateDirectories(Root());
  open = true;
  Refresh();
}

std::string ZQDesktopFileChooser::ConsumeResult() {
  // A moved-from string has no guaranteed content, so it is cleared explicitly; otherwise the same
  // answer could be handed over twice.
  std::string r = std::move(result);
  result.clear();
  return r;
}

void ZQDesktopFileChooser::Answer(std::string r) {
  open = false;
  entries.clear();
  result = std::move(r);
}

void ZQDesktopFileChooser::Refresh() {
  entries.clear();
  // SafeJoin may refuse the relative path, in which case the listing falls back to the import
  // folder itself.
  auto dir = relative.empty() ? std::optional<fs::path>(Root()) : eng::Files::SafeJoin(Root(), relative);
  if (!dir) {
    relative.clear();
    dir = Root();
  }
  for (const std::string& name : eng::Files::List(*dir)) {
    // Only accepted entries count towards the limit. It applies before the sort, so in a very full
    // folder the entries shown are the first 500 accepted in the order List returns them.
    if (entries.size() >= kMaxEntries) break;
    if (name.empty() || name[0] == '.' || !eng::Files::IsSafeComponent(name)) continue;
    bool folder = false;
    if (!Usable(*dir / name, folder)) continue;
    // Folders skip the extension filter so that the player can still reach matching files inside
    // them.
    if (!folder && !extensions.empty() && !extensions.count(Lower(fs::path(name).extension().string()))) continue;
    entries.push_back({name, folder});
  }
  // Folders move to the front, and the stable sort keeps the order from List within both groups.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.folder && !b.folder; });
}

// Accepts only a name from the current listing, so a caller cannot pass in a path of its own.
// Returns true when a folder was opened or a file was answered.
bool ZQDesktopFileChooser::Choose(const std::string& name) {
  if (!open) return false;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  if (it == entries.end()) return false;
  std::string next = relative.empty() ? name : relative + "/" + name;
  auto path = eng::Files::SafeJoin(Root(), next);
  bool folder = false;
  // The entry may have been deleted, or replaced by a link or by the other kind, since it was
  // listed. A mismatch refreshes the listing instead of acting on old data.
  if (!path || !Usable(*path, folder) || folder != it->folder) {
    Refresh();  // the folder changed under the listing
    return false;
  }
  if (folder) {
    // Counts the separators in the new path: eight nested folders have 7 and open, a ninth makes 8
    // and is refused with the listing unchanged.
    if (std::count(next.begin(), next.end(), '/') >= kMaxDepth) return false;
    relative = next;
    scroll = {};
    Refresh();
    return true;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(*path, ec);
  // The file's path is made absolute where possible, so the answer does not depend on the working
  // directory, then encoded because the picker decodes it.
  Answer("OK|" + ZQAndroidDocumentPicker::Encode((ec ? *path : absolute).string()));
  return true;
}

void ZQDesktopFileChooser::Up() {
  if (!open || relative.empty()) return;
  size_t slash = relative.rfind('/');
  // "a/b" becomes "a", and "a" becomes the empty string, which is the import folder.
  relative = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  scroll = {};
  Refresh();
}

void ZQDesktopFileChooser::Cancel() {
  // Does nothing when the window is closed, so a late call cannot overwrite an answer still
  // waiting to be fetched.
  if (open) Answer("CANCEL");
}

void ZQDesktopFileChooser::Update() {
  if (open && eng::Input::GetKeyDown(eng::KeyCode::Escape) && !ZQInput::KeysHeldBack(this)) Cancel();
}

void ZQDesktopFileChooser::OnGUI() {
  if (!open) return;
  using L = ZQPortLocaleV106;
  auto* gui = eng::GuiSystem::active();
  const eng::Vector2 scr = gui ? gui->screenSize() : eng::Screen::size();
  // Sizes are laid out for a height of 1080 and scaled within limits: 1080 gives 1, while 540
  // would give 0.5 and is raised to 0.6 to stay readable.
  const float s = std::clamp(scr.y / 1080, 0.6f, 1.6f);
  eng::GUI::SetDepth(kGuiDepth);
  ZQRecoveredUiTheme::Ensure();
  eng::GUIStyle box = ZQRecoveredUiTheme::BoxStyle();
  eng::GUIStyle button = ZQRecoveredUiTheme::ButtonStyle();
  eng::GUIStyle label = eng::GUI::skin()->label;
  button.fontSize = static_cast<int>(26 * s);
  label.fontSize = static_cast<int>(24 * s);
  label.wordWrap = true;
  label.normal.textColor = eng::Color::white();
  eng::GUIStyle title = label;
  title.fontSize = static_cast<int>(34 * s);
  title.fontStyle = eng::FontStyle::Bold;
  button.alignment = eng::TextAnchor::MiddleLeft;

  // On a 1920 by 1080 screen the panel is 900 by 760 at (510, 160). On small screens it shrinks to
  // leave 20 units free on each side.
  const float w = std::min(900 * s, scr.x - 40), h = std::min(760 * s, scr.y - 40);
  const eng::Rect panel{(scr.x - w) / 2, (scr.y - h) / 2, w, h};
  eng::GUI::Box({0, 0, scr.x, scr.y}, "", box);  // the veil keeps clicks off what lies behind
  eng::GUI::Box(panel, "", box);
  const float pad = 24 * s;
  float y = panel.y + pad;
  eng::GUI::Label({panel.x + pad, y, w - 2 * pad, 56 * s}, L::L4("파일 선택", "Choose a file", "选择文件", "ファイルを選択"), title);
  y += 58 * s;
  const std::string where = std::string(kImportFolder) + (relative.empty() ? "" : "/" + relative);
  eng::GUI::Label({panel.x + pad, y, w - 2 * pad, 44 * s}, where, label);
  y += 48 * s;

  const float rowH = 54 * s, footer = 84 * s;
  // The list takes what is left between the header and the footer: at scale 1 on a 1080 screen it
  // starts at 290 and is 160 + 760 - 84 - 290 = 546 high, about ten rows of 54.
  const eng::Rect listRect{panel.x + pad, y, w - 2 * pad, panel.y + h - footer - y};
  if (entries.empty()) {
    eng::GUI::Label(listRect,
                    L::L4("여기에 맞는 파일이 없습니다. 가져올 파일을 이 폴더에 넣으세요:",
                          "No matching files here. Put the files to import into this folder:",
                          "这里没有匹配的文件。请把要导入的文件放进此文件夹：",
                          "ここに該当するファイルがありません。取り込むファイルをこのフォルダーに入れてください:") +
                        "\n" + (Root() / relative).string(),
                    label);
  } else {
    // The content is narrower than the list by 30 scaled units, which leaves room for the scroll
    // bar.
    const eng::Rect view{0, 0, listRect.width - 30 * s, rowH * static_cast<float>(entries.size())};
    scroll = eng::GUI::BeginScrollView(listRect, scroll, view);
    std::string chosen;
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const eng::Rect row{0, rowH * static_cast<float>(i), view.width, rowH - 6 * s};
      // The click is only remembered here. Choose rebuilds or clears the entries, which would
      // invalidate the reference and the loop, so it runs after the scroll view is closed.
      if (eng::GUI::Button(row, e.name + (e.folder ? "/" : ""), button)) chosen = e.name;
    }
    eng::GUI::EndScrollView();
    if (!chosen.empty()) Choose(chosen);
  }
  // The rows needed left-aligned text; the same style is switched to centred for the footer
  // buttons.
  button.alignment = eng::TextAnchor::MiddleCenter;
  const float bw = 220 * s, bh = 58 * s, by = panel.y + h - footer + (footer - bh) / 2;
  if (!relative.empty() && eng::GUI::Button({panel.x + pad, by, bw, bh}, L::L4("위로", "Up", "上一级", "上へ"), button)) Up();
  if (eng::GUI::Button({panel.x + w - pad - bw, by, bw, bh}, L::L4("취소", "Cancel", "取消", "キャンセル"), button)) Cancel();
}
