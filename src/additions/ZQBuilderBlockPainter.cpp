/*
 * Lets an admin in builder mode draw blocks into the world by touch or mouse, with undo and redo,
 * and applies block edits that arrive from the session. Update first retries parked edits, then
 * turns pointer input into strokes; each painted cell is written locally and also requested
 * through the extension layer. Two static tables outlive the component: the edits known to be
 * authoritative and the edits still waiting for a world. Install connects these to the multiplayer
 * services, and ResetSession empties them.
 */
#include "additions/ZQBuilderBlockPainter.h"

#include <algorithm>
#include <cstdlib>

#include "additions/ZQBuilderMode.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

using X = ZQMultiplayerExtensions;
using S = ZQMultiplayerState;

ZQBuilderBlockPainter* ZQBuilderBlockPainter::instance = nullptr;
// Holds only non-air blocks: setting a cell to 0 removes its entry. It feeds the snapshot for a
// player and decides what may be erased in the plaza.
std::map<ZQBuilderBlockPainter::Cell, uint16_t> ZQBuilderBlockPainter::authoritativeEdits;
// Edits that could not be written yet, one per cell, so a later edit replaces an earlier one.
std::map<ZQBuilderBlockPainter::Cell, uint16_t> ZQBuilderBlockPainter::pendingNetworkEdits;

namespace {
const char* const kFallbackNames[36] = {
    "Air", "Light Rock", "Gravel", "Scrap Pile", "Trash Pile", "Concrete Tile", "Steel Tile", "Glass", "Rubber",
    "Plastic", "Heat Resistant Alloy", "Wood", "Sand", "Sandstone", "Infinirock", "Clay", "Soil", "Granite", "Marble",
    "Limestone", "Bricks", "Scaffolding", "Toxirock", "Grass", "Log", "Leaves", "Snow", "Ice", "Thin Ice",
    "Powder Snow", "Heavy Rock", "Fungus", "Mushroom Body", "Mushroom Cap", "Copper", "Ilmenite"};

bool InWorld(const WorldGeneration* w, ZQBuilderBlockPainter::Cell c) {
  return w && c.first >= 0 && c.second >= 0 && c.first < static_cast<int32_t>(w->width) &&
         c.second < static_cast<int32_t>(w->height);
}
// All three must hold: builder mode on, a session enabled and the local player an admin. Update
// checks this each frame, so losing any of them stops drawing.
bool Allowed() { return ZQBuilderMode::Active() && S::Enabled && X::LocalIsAdmin(); }
}  // namespace

// ---------------------------------------------------------------------------
// Static operations

bool ZQBuilderBlockPainter::DrawingMenuOpen() { return instance && instance->open && ZQBuilderMode::Active(); }

bool ZQBuilderBlockPainter::ShouldBlockScreenPoint(eng::Vector2 p) {
  if (!DrawingMenuOpen() || !X::LocalIsAdmin()) return false;
  // Screen points count y from the bottom and the panel from the top: on a 1080 high screen, y =
  // 1000 becomes 80.
  return PanelRect().Contains({p.x, static_cast<float>(eng::Screen::height()) - p.y});
}

void ZQBuilderBlockPainter::EnsureInstance() {
  if (instance) return;
  if (auto* found = eng::Engine::FindObjectOfType<ZQBuilderBlockPainter>(true)) {
    instance = found;
    return;
  }
  // Awake sets instance. Without a runtime object nothing is created, so callers must still test
  // instance for null.
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance) rt->gameObject()->AddComponent<ZQBuilderBlockPainter>();
}

void ZQBuilderBlockPainter::OpenDrawingMenu(uint16_t blockId, const std::string& displayName) {
  EnsureInstance();
  if (!instance) return;
  instance->selectedBlock = blockId;
  instance->selectedName = eng::Trim(displayName).empty() ? GetBlockDisplayName(blockId) : displayName;
  instance->open = true;
  instance->tool = ToolMode::Pencil;
}

void ZQBuilderBlockPainter::CloseDrawingMenu() {
  if (!instance) return;
  // A stroke cut short by closing is still filed, so it can be undone later.
  instance->FinishStroke();
  instance->ReleaseAllPointers();
  instance->open = false;
}

std::string ZQBuilderBlockPainter::GetBlockDisplayName(uint16_t id) {
  if (WorldGeneration::world) {
    // A failing lookup is treated like a missing name and falls through to the built-in list; ids
    // from 36 up get a plain label such as Block 40.
    try {
      if (auto info = WorldGeneration::GetBlockInfo(id); info && !eng::Trim(info->name).empty()) return info->name;
    } catch (...) {
    }
  }
  if (id < 36) return kFallbackNames[id];
  return "Block " + std::to_string(id);
}

void ZQBuilderBlockPainter::ResetSession() {
  authoritativeEdits.clear();
  pendingNetworkEdits.clear();
  // The tables are static and are cleared above even when no painter exists; the rest belongs to
  // the component.
  if (!instance) return;
  instance->undo.clear();
  instance->redo.clear();
  instance->FinishStroke();
  instance->ReleaseAllPointers();
  instance->open = false;
}

bool ZQBuilderBlockPainter::CanEraseCellInPlaza(Cell cell) {
  // In the plaza only cells placed through recorded edits can be erased, which protects the blocks
  // the place came with. Elsewhere any cell can be.
  if (!S::IsPlaza()) return true;
  auto it = authoritativeEdits.find(cell);
  return it != authoritativeEdits.end() && it->second != 0;
}

bool ZQBuilderBlockPainter::WorldReady() {
  WorldGeneration* w = WorldGeneration::world;
  return w && w->width > 0 && w->height > 0 && w->tiles.size() > 1;
}

// Writes one block, or parks it when there is no world yet or the write throws. With
// rememberPending false a failed write is simply dropped, which is what local painting uses, since
// it sends its own request.
void ZQBuilderBlockPainter::ApplyNetworkChange(Cell cell, uint16_t block, bool rememberPending) {
  WorldGeneration* w = WorldGeneration::world;
  if (w && w->width > 0 && w->height > 0) {
    // A cell outside the world or an unknown block id is discarded for good, not parked.
    if (!InWorld(w, cell) || block >= w->tiles.size()) return;
    if (S::IsPlaza() && rememberPending) {
      if (block != 0) authoritativeEdits[cell] = block;
      else authoritativeEdits.erase(cell);
    }
    bool written = false;
    try {
      w->SetBlock(eng::Vector2Int{cell.first, cell.second}, block);
      written = true;
    } catch (...) {
    }
    if (written) {
      // The cell is up to date now, so an older parked edit must not overwrite it later.
      pendingNetworkEdits.erase(cell);
      return;
    }
  }
  if (rememberPending) pendingNetworkEdits[cell] = block;
}

void ZQBuilderBlockPainter::ApplyAuthoritativeChange(Cell cell, uint16_t block) {
  // Recorded before the write, so the table has the edit even while no world is loaded.
  if (block != 0) authoritativeEdits[cell] = block;
  else authoritativeEdits.erase(cell);
  ApplyNetworkChange(cell, block, true);
}

void ZQBuilderBlockPainter::SendWorldSnapshotToPlayer(int playerId) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Only the simulation authority answers, and it sends one message per cell: block 5 at (12, 7)
  // goes out as BSET|12|7|5.
  if (!rt || !rt->IsSimulationAuthority()) return;
  for (const auto& [cell, block] : authoritativeEdits)
    rt->SendExtensionToPlayer(playerId, "BSET|" + std::to_string(cell.first) + "|" + std::to_string(cell.second) +
                                            "|" + std::to_string(block));
}

void ZQBuilderBlockPainter::FlushPendingNetworkEdits() {
  if (pendingNetworkEdits.empty() || !WorldReady()) return;
  // Iterates over a copy because ApplyNetworkChange erases from the map or assigns to it. Edits
  // that fail again stay parked for the next frame.
  const auto copy = pendingNetworkEdits;
  for (const auto& [cell, block] : copy) ApplyNetworkChange(cell, block, true);
}

void ZQBuilderBlockPainter::Install() {
  eng::Statics::RegisterReset("ZQBuilderBlockPainter.tables", [] {
    instance = nullptr;
    authoritativeEdits.clear();
    pendingNetworkEdits.clear();
  });
  auto& s = X::services();
  s.canEraseCellInPlaza = [](int x, int y) { return CanEraseCellInPlaza({x, y}); };
  s.applyAuthoritativeBlock = [](int x, int y, uint16_t b) { ApplyAuthoritativeChange({x, y}, b); };
  s.applyNetworkBlock = [](int x, int y, uint16_t b) { ApplyNetworkChange({x, y}, b); };
  s.builderResetPainter = [] { ResetSession(); };
}

// ---------------------------------------------------------------------------
// Strokes

void ZQBuilderBlockPainter::BeginStroke() {
  hasStroke = true;
  currentStroke = {};
  strokeCells.clear();
  // The first point of a stroke must not be joined by a line to the end of the previous one.
  haveLastCell = false;
}

void ZQBuilderBlockPainter::FinishStroke() {
  // A stroke that changed nothing leaves the history alone, so a stray click does not wipe the
  // redo list.
  if (hasStroke && !currentStroke.changes.empty()) {
    undo.push_back(std::move(currentStroke));
    // Drops the oldest strokes from the front until MaxHistory remain.
    if (undo.size() > static_cast<size_t>(MaxHistory)) undo.erase(undo.begin(), undo.end() - MaxHistory);
    redo.clear();
  }
  hasStroke = false;
  currentStroke = {};
  strokeCells.clear();
  haveLastCell = false;
}

void ZQBuilderBlockPainter::UndoStroke() {
  // Closes a stroke still being drawn, which then is the one undone. PaintCell ignores the rest of
  // that drag because hasStroke is now false.
  FinishStroke();
  if (undo.empty()) return;
  Stroke s = std::move(undo.back());
  undo.pop_back();
  for (auto it = s.changes.rbegin(); it != s.changes.rend(); ++it) {
    ApplyNetworkChange(it->pos, it->before, false);
    X::RequestBuilderBlockSet(it->pos.first, it->pos.second, it->before);
  }
  redo.push_back(std::move(s));
}

void ZQBuilderBlockPainter::RedoStroke() {
  // If an unfinished stroke had changes, filing it clears redo and there is nothing left to
  // repeat.
  FinishStroke();
  if (redo.empty()) return;
  Stroke s = std::move(redo.back());
  redo.pop_back();
  for (const Change& c : s.changes) {
    ApplyNetworkChange(c.pos, c.after, false);
    X::RequestBuilderBlockSet(c.pos.first, c.pos.second, c.after);
  }
  // Pushed directly and not through FinishStroke, which would clear the strokes still waiting in
  // redo.
  undo.push_back(std::move(s));
}

void ZQBuilderBlockPainter::PaintCell(Cell cell) {
  WorldGeneration* w = WorldGeneration::world;
  // The insert comes last, so only cells inside the world are marked. It fails for a cell this
  // stroke has already visited, which keeps overlapping line ends from being handled twice.
  if (!w || !hasStroke || !InWorld(w, cell) || !strokeCells.insert(cell).second) return;
  const uint16_t target = tool == ToolMode::Eraser ? 0 : selectedBlock;
  uint16_t current = 0;
  try {
    current = w->GetBlock(eng::Vector2Int{cell.first, cell.second});
  } catch (...) {
    return;
  }
  if (tool == ToolMode::Eraser && S::IsPlaza()) {
    // Empty cells and the plaza's own blocks are passed over without a change or a request.
    if (current == 0 || !CanEraseCellInPlaza(cell)) return;
  } else if (target == current) {
    return;
  }
  if (currentStroke.changes.size() < static_cast<size_t>(MaxChangesPerStroke))
    currentStroke.changes.push_back({cell, current, target});
  // Written locally first, so the player sees the block without waiting for the reply to the
  // request.
  ApplyNetworkChange(cell, target, false);
  X::RequestBuilderBlockSet(cell.first, cell.second, target);
}

// Bresenham's line, both ends included. From (0, 0) to (3, 1), dx = 3, dy = 1 and err starts at 2;
// the cells are (0, 0), (1, 0), (2, 1), (3, 1). A longer line stops after MaxLineCells cells,
// which bounds the work of one pointer jump.
void ZQBuilderBlockPainter::PaintLine(Cell from, Cell to) {
  int x = from.first, y = from.second;
  const int dx = std::abs(to.first - from.first), dy = std::abs(to.second - from.second);
  const int sx = from.first < to.first ? 1 : -1, sy = from.second < to.second ? 1 : -1;
  int err = dx - dy;
  for (int n = 1;; ++n) {
    PaintCell({x, y});
    if ((x == to.first && y == to.second) || n >= MaxLineCells) return;
    const int e2 = 2 * err;
    if (e2 >= -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void ZQBuilderBlockPainter::PaintScreenPoint(eng::Vector2 p) {
  WorldGeneration* w = WorldGeneration::world;
  eng::Camera* cam = eng::Camera::main();
  if (!w || !cam) return;
  // The depth handed to the camera is its distance from the z = 0 plane, so the point is projected
  // onto that plane.
  const float z = std::abs(cam->transform().position().z);
  const eng::Vector3 wp = cam->ScreenToWorldPoint({p.x, p.y, z});
  const eng::Vector2Int c = w->WorldToBlockPos({wp.x, wp.y});
  const Cell cell{c.x, c.y};
  // A fast drag skips cells between two frames, so each new point is joined to the last one by a
  // line.
  if (haveLastCell) {
    PaintLine(lastCell, cell);
  } else {
    PaintCell(cell);
    haveLastCell = true;
  }
  lastCell = cell;
}

// ---------------------------------------------------------------------------
// Each frame

void ZQBuilderBlockPainter::Awake() {
  // A second painter disables and destroys itself; its OnDestroy then sees a different instance
  // and leaves the shared hook in place.
  if (instance && instance != this) {
    SetEnabled(false);
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
  ZQGameplayUiInputGuard::overlays.blockPainter = [](eng::Vector2 p) { return ShouldBlockScreenPoint(p); };
}

void ZQBuilderBlockPainter::OnDestroy() {
  if (instance != this) return;
  ReleaseAllPointers();
  instance = nullptr;
  ZQGameplayUiInputGuard::overlays.blockPainter = nullptr;
}

// Ends every pointer this component began, for the mouse, the drawing finger and the panel
// touches, so none stays claimed by the UI. A second call finds nothing to release.
void ZQBuilderBlockPainter::ReleaseAllPointers() {
  if (mouseDrawing) {
    mouseDrawing = false;
    ZQInput::EndUiPointer(MouseDrawPointer);
  }
  if (drawFinger != -1) {
    ZQInput::EndUiPointer(drawFinger);
    drawFinger = -1;
  }
  for (int id : capturedUiTouches) ZQInput::EndUiPointer(id);
  capturedUiTouches.clear();
}

void ZQBuilderBlockPainter::Update() {
  // Runs before the permission check, because edits from the session must be applied for players
  // who cannot draw as well.
  FlushPendingNetworkEdits();
  if (Allowed()) {
    if (open) {
      CapturePanelTouches();
      DrawWorld();
    }
    return;
  }
  if (drawFinger != -1 || mouseDrawing) FinishStroke();
  ReleaseAllPointers();
  open = false;
}

void ZQBuilderBlockPainter::CapturePanelTouches() {
  const float h = static_cast<float>(eng::Screen::height());
  for (const eng::Touch& t : eng::Input::touches()) {
    const eng::Vector2 g{t.position.x, h - t.position.y};
    if (t.phase == eng::TouchPhase::Began && panelRect.Contains(g)) {
      // The set pairs each begin with one end: a finger is claimed once and released only if it
      // was claimed here, even when it lifts outside the panel.
      if (capturedUiTouches.insert(t.fingerId).second) ZQInput::BeginUiPointer(t.fingerId);
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      if (capturedUiTouches.erase(t.fingerId)) ZQInput::EndUiPointer(t.fingerId);
    }
  }
}

bool ZQBuilderBlockPainter::PointerOverUi(eng::Vector2 p, int pointerId) const {
  const eng::Vector2 g{p.x, static_cast<float>(eng::Screen::height()) - p.y};
  if (panelRect.Contains(g) || ZQBuilderMode::IsPointerOverBuilderGui(g)) return true;
  eng::ui::EventSystem* es = eng::ui::EventSystem::current();
  return es && es->IsPointerOverGameObject(pointerId);
}

void ZQBuilderBlockPainter::DrawWorld() {
  if (!WorldReady()) return;
  const auto& touches = eng::Input::touches();
  for (const eng::Touch& t : touches) {
    // One finger draws at a time, with -1 meaning none. A touch that starts over any UI never
    // becomes the drawing finger, even if it later slides off.
    if (t.phase == eng::TouchPhase::Began && drawFinger == -1 && !PointerOverUi(t.position, t.fingerId)) {
      drawFinger = t.fingerId;
      // Must come before the first PaintScreenPoint, since PaintCell does nothing without an open
      // stroke.
      BeginStroke();
      ZQInput::BeginUiPointer(t.fingerId);
      PaintScreenPoint(t.position);
      continue;
    }
    if (t.fingerId != drawFinger) continue;
    if (t.phase == eng::TouchPhase::Moved || t.phase == eng::TouchPhase::Stationary) {
      PaintScreenPoint(t.position);
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      // The final position is painted while the stroke is still open; after FinishStroke it would
      // be ignored.
      PaintScreenPoint(t.position);
      FinishStroke();
      ZQInput::EndUiPointer(t.fingerId);
      drawFinger = -1;
    }
  }
  // The mouse is looked at only in frames without touches, so the two inputs do not draw together.
  if (!touches.empty()) return;
  const eng::Vector3 m3 = eng::Input::mousePosition();
  const eng::Vector2 m{m3.x, m3.y};
  if (eng::Input::GetMouseButtonDown(0) && !mouseDrawing && !PointerOverUi(m, -1)) {
    mouseDrawing = true;
    BeginStroke();
    ZQInput::BeginUiPointer(MouseDrawPointer);
    PaintScreenPoint(m);
    return;
  }
  if (!mouseDrawing) return;
  if (eng::Input::GetMouseButtonUp(0)) {
    PaintScreenPoint(m);
    FinishStroke();
    mouseDrawing = false;
    ZQInput::EndUiPointer(MouseDrawPointer);
  } else if (eng::Input::GetMouseButton(0)) {
    PaintScreenPoint(m);
  }
}
