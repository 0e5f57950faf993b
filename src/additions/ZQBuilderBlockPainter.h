#pragma once
// The builder's block painter: an admin draws world blocks with a pencil and
// clears them with an eraser by dragging a finger or the mouse, with undo and
// redo of whole strokes. Every changed cell is written here at once and asked
// of the simulation authority ("BSET"), which checks it, applies it, tells
// everyone and keeps the table it replays to players who join. The network
// tables are static and serve also while the menu is closed.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

class ZQBuilderBlockPainter : public eng::Component {
 public:
  enum class ToolMode { Pencil = 0, Eraser = 1 };
  using Cell = std::pair<int32_t, int32_t>;
  struct Change {
    Cell pos;
    uint16_t before = 0, after = 0;
  };
  struct Stroke {
    std::vector<Change> changes;
  };

  static constexpr int MaxHistory = 64;
  static constexpr int MaxChangesPerStroke = 2048;
  static constexpr int MouseDrawPointer = -2817;
  static constexpr int MaxLineCells = 513;

  static ZQBuilderBlockPainter* instance;
  static std::map<Cell, uint16_t> authoritativeEdits;
  static std::map<Cell, uint16_t> pendingNetworkEdits;

  std::vector<Stroke> undo, redo;  // newest last
  std::set<Cell> strokeCells;
  std::set<int> capturedUiTouches;
  bool open = false;
  uint16_t selectedBlock = 2;
  std::string selectedName = "Gravel";
  ToolMode tool = ToolMode::Pencil;
  eng::Rect panelRect{};
  int drawFinger = -1;
  bool mouseDrawing = false;
  bool hasStroke = false;
  Stroke currentStroke;
  bool haveLastCell = false;
  Cell lastCell{};
  eng::GUIStyle titleStyle, labelStyle, buttonStyle;
  bool stylesMade = false;

  static bool DrawingMenuOpen();
  static bool ShouldBlockScreenPoint(eng::Vector2 screenPoint);
  static void OpenDrawingMenu(uint16_t blockId, const std::string& displayName);
  static void CloseDrawingMenu();
  static void EnsureInstance();
  static std::string GetBlockDisplayName(uint16_t id);
  static void ResetSession();
  static bool CanEraseCellInPlaza(Cell cell);
  static void ApplyNetworkChange(Cell cell, uint16_t block, bool rememberPending = true);
  static void ApplyAuthoritativeChange(Cell cell, uint16_t block);
  static void SendWorldSnapshotToPlayer(int playerId);
  static bool WorldReady();
  // The panel of the menu for the present screen, in GUI points.
  static eng::Rect PanelRect();
  // Fills the extension layer's edit services (at start-up).
  static void Install();

  void UndoStroke();
  void RedoStroke();
  void BeginStroke();
  void FinishStroke();
  void PaintCell(Cell cell);
  void PaintLine(Cell from, Cell to);
  void PaintScreenPoint(eng::Vector2 screenPoint);
  void ReleaseAllPointers();

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  static void FlushPendingNetworkEdits();
  bool PointerOverUi(eng::Vector2 screenPoint, int pointerId) const;
  void CapturePanelTouches();
  void DrawWorld();
  void EnsureStyles();
};
