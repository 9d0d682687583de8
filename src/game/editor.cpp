// The editor pass, the world quads and the projection of world points onto the GUI screen.
//
// The preview is the first free live slot, refilled every frame from the selected
// template and shown without being live, so it is drawn but never simulated, picked or
// saved; placing a piece makes a slot live and hands it to a free Object of the board.
#include "game/editor.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "content/translation.h"
#include "game/backdrop.h"
#include "game/effects.h"
#include "game/game_world.h"
#include "game/object_pass.h"
#include "game/player_cues.h"
#include "game/set_look.h"
#include "gui/message_boxes.h"
#include "platform/saturating.h"
#include "render/matrices.h"
#include "render/render_queues.h"

namespace {
constexpr int32_t kVkLeftShift = 0xA0;
constexpr int32_t kRightButton = 1;
constexpr int32_t kReleased = 1;                              // buttonState of the frame the button comes up
constexpr int32_t kBandDistance = 10;                         // GUI units the pointer must move in x and in y
constexpr int32_t kFloorMarkLimit = 100;                      // world vertices the floor's clearing looks at
constexpr uint64_t kWarningPeriod = 100;                      // frames between the board warnings
constexpr float kBoardLimit = static_cast<float>(kGridSize);  // pieces beyond 0..50 are out of the board

bool KeyDown(const Engine& e, int32_t key) { return (e.keys[key] & 0x80) != 0; }
bool ButtonDown(const Engine& e, int32_t n) { return e.mouse.ButtonDown(n); }

// The whole part of a coordinate, toward zero, kept as a float.
float WholePart(float v) { return std::trunc(v); }

// The device's viewport; without a device, the whole device rectangle.
GfxViewport DeviceViewport(const Engine& e) {
  GfxViewport vp{0, 0, e.deviceWidth, e.deviceHeight, 0.0f, 1.0f};
  if (g_platform && g_platform->gfx && g_platform->gfx->GetViewport) g_platform->gfx->GetViewport(&vp);
  return vp;
}

bool ValidTemplate(int32_t t) { return t >= 0 && t < kMaxTemplates; }

// The projection of world points onto the GUI screen under the device's transforms and
// viewport as they are now; made once for a pass that projects many points, since
// nothing in the pass changes them.
struct ScreenProjection {
  GfxViewport viewport;
  GfxMatrix product;  // world (identity) x view x projection
  float width, height;
};

ScreenProjection CurrentProjection(const Engine& e) {
  ScreenProjection p;
  p.viewport = DeviceViewport(e);
  p.product = ProjectionProduct(e.projection, e.view, MatrixIdentity());
  p.width = e.deviceWidth > 1 ? static_cast<float>(e.deviceWidth - 1) : 1.0f;
  p.height = e.deviceHeight > 1 ? static_cast<float>(e.deviceHeight - 1) : 1.0f;
  return p;
}

PointI Project(const ScreenProjection& p, float x, float y, float z) {
  const float point[3] = {x, y, z};
  float out[3];
  Vec3ProjectByProduct(point, p.viewport, p.product, out);
  return PointI{TruncateToInt(out[0] / p.width * 800.0f), TruncateToInt(out[1] / p.height * 600.0f)};
}

// With PanelClicks on, a press that went down on a picture the panels drew (a panel's
// background, a button, the piece list, the object's info) belongs to the panels until the
// button comes up: it neither places, nor picks, nor drops the selection, so a button
// there works on the piece that is selected.
bool ClickIsThePanels(Engine& e) { return e.panelClicks && e.pressOnGui; }

// [SECTION] placing

// Places the selected template at the snapped point (x, y, z); g is the preview slot.
// The piece takes the first slot that is free or stands on the same spot, so a piece
// there whose slot comes before the preview is replaced, and one whose slot comes after
// it is not found: the new piece then stands beside it on the same spot.
void PlaceTemplate(Engine& e, Board& board, float x, float y, float z) {
  World& w = e.world;
  const ObjectTemplate& tmpl = w.objectstore[e.selectedTemplate];
  int32_t s = 0;
  while (s < kMaxLiveSlots && w.liveSlots[s].used != 0 && !(w.liveSlots[s].x == x && w.liveSlots[s].z == z))
    ++s;
  assert(s < kMaxLiveSlots && "the caller found a free slot, so one is free or on the spot");

  for (Object& o : board.objects) {
    if (o.link != s) continue;
    SetActionText(o, "");
    o.link = kNone;
    break;
  }
  int32_t index = 0;
  while (index < kMaxObjects &&
         (board.objects[index].act[0] != '\0' || board.objects[index].origact[0] != '\0'))
    ++index;
  if (index >= kMaxObjects) {
    e.Log("No Free Objects Found, Please delete some objects.");
    return;
  }

  Object& o = board.objects[index];
  ObjectTemplate& slot = w.liveSlots[s];
  o.link = s;
  CopyField(o.name, tmpl.name);
  o.x = x;
  o.y = y;
  o.z = z;
  FillSlotFromTemplate(slot, tmpl, x, y, z);
  DressSlot(e, slot);
  if (slot.x == 0.0f) e.Log("ERROR");

  char line[120];
  if (SetDefaultAction(e, tmpl.name, index) == 0) {
    std::snprintf(line, sizeof(line), "Action for '%snot found", tmpl.name);
    e.Log(line);
  }
  std::snprintf(line, sizeof(line), "\nObjectstore[%d] Coppied to Object[%d]", e.selectedTemplate, index);
  e.AppendListLog(line);
}

// The preview follows the pointer; a click (or Shift with the left button held) places.
void PreviewAndPlace(Engine& e, Board* board) {
  int32_t g = FirstFreeLiveSlot(e.world);
  if (g < 0) return;  // every slot is live: there is no room for a preview
  // When a slot before it was freed the preview moves down; the one it left is hidden,
  // or it would stay drawn where the pointer was.
  int32_t last = e.previewSlot;
  if (last >= 0 && last < kMaxLiveSlots && last != g && e.world.liveSlots[last].used == 0)
    e.world.liveSlots[last].shown = 0;
  e.previewSlot = g;
  ObjectTemplate& preview = e.world.liveSlots[g];
  const Vec3f& m = e.worldMouse;
  float x = WholePart(m.x + 0.5f), y = WholePart(m.y), z = WholePart(m.z + 0.5f);
  // No template, or a pointer that meets the floor nowhere: no preview this frame.
  if (!ValidTemplate(e.selectedTemplate) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    preview.shown = 0;
    return;
  }
  FillSlotFromTemplate(preview, e.world.objectstore[e.selectedTemplate], x, y, z);
  DressSlot(e, preview);
  preview.used = 0;  // shown, never live

  bool painting = ButtonDown(e, 0) && KeyDown(e, kVkLeftShift);
  if (ClickIsThePanels(e) || (e.panelClicks && e.pointerOnGui)) return;
  if (board && (e.buttonState == kReleased || painting)) PlaceTemplate(e, *board, x, y, z);
}

// [SECTION] the pass over the pieces

struct BoardCounts {
  int32_t blocks, undestroyable, paddles, balls;
};

// The counts take the fragments the object pass finds in the action.
void CountPiece(const Object& o, BoardCounts& c) {
  auto has = [&o](ActionRow row) { return HasFragment(o, row); };
  if (has(kRowNfnl)) {
    c.blocks += 1;
    if (!has(kRowDest) && !has(kRowHBlock) && !has(kRowHWall) && !has(kRowH2Wall)) c.undestroyable += 1;
  }
  if (has(kRowPaddle)) c.paddles += 1;
  if (has(kRowBall)) c.balls += 1;
  if (has(kRowIball)) c.balls += 1;
}

// Whether the piece is picked this frame. A pointer dragged more than 10 units from where
// the button went down, in both directions, opens a rubber band that picks the pieces
// projected inside it; only a band dragged toward the lower right contains anything.
// Otherwise the piece is picked when the floor point lies inside its box. The projection
// is the one the pass made once for all pieces.
bool Picked(Engine& e, const ScreenProjection& projection, const ObjectTemplate& slot) {
  const GuiMouse& g = e.guiMouse;
  bool farX = g.pressX < g.x - kBandDistance || g.pressX > g.x + kBandDistance;
  bool farY = g.pressY < g.y - kBandDistance || g.pressY > g.y + kBandDistance;
  if (farX && farY && e.mType > 0) {
    PointI p = Project(projection, slot.x, slot.y, slot.z);
    return g.pressX < p.x && p.x < g.x && g.pressY < p.y && p.y < g.y;
  }
  const Vec3f& m = e.worldMouse;
  return slot.x + slot.minx < m.x && m.x < slot.x + slot.maxx && slot.z + slot.minz < m.z &&
         m.z < slot.z + slot.maxz;
}

// Bounds, picking and counting over the board's live pieces; the number picked.
int32_t VisitPieces(Engine& e, Board& board, BoardCounts& counts) {
  int32_t picked = 0;
  bool buttonHeld = ButtonDown(e, 0);
  const ScreenProjection projection = CurrentProjection(e);
  for (int32_t i = 0; i < kMaxObjects; ++i) {
    Object& o = board.objects[i];
    ObjectTemplate* slot = LiveSlot(e, o);
    if (!slot) continue;
    if (slot->x < 0.0f || slot->z < 0.0f || slot->x > kBoardLimit || slot->z > kBoardLimit) {
      slot->used = 0;
      CreateMessage(e, 3, Translate(e, "Blocks Cannot be placed outside the boundries."));
    }
    if (buttonHeld && !ClickIsThePanels(e) && Picked(e, projection, *slot)) {
      e.selectedObject = i;  // the last piece picked in the pass stays selected
      ++picked;
    }
    CountPiece(o, counts);
  }
  return picked;
}

void WriteWarnings(Engine& e, const BoardCounts& c) {
  if (e.frameCount64 % kWarningPeriod != 0) return;
  if (c.paddles == 0) e.AppendListLog("\nNo Paddle in game");
  if (c.balls == 0) e.AppendListLog("\nNo Balls in game");
  if (c.blocks == 0) e.AppendListLog("\nNo Blocks in game");
  if (c.undestroyable > 0) e.AppendListLog("\nUndestroyable block(s) found");
}

// The floor quad takes the first world vertices again every frame: the marks left from
// the previous frame are cleared up to the first free one.
void DrawFloor(Engine& e) {
  StripMark* marks = e.queues.marks;
  for (int32_t i = 0; i < kFloorMarkLimit && marks[i].mark != StripFree; ++i) marks[i].mark = StripFree;
  AddWorldQuad(e, -1.0f, kFloorHeight, -1.0f, 50.0f, kFloorHeight, 50.0f, "box");
}
}  // namespace

void MoveMouseOntoFloor(Engine& e) {
  const Camera& eye = e.camera;
  Vec3f& m = e.worldMouse;
  float t = (eye.y - kFloorHeight) / (eye.y - m.y);
  if (!std::isfinite(t)) return;
  m.x = eye.x - t * (eye.x - m.x);
  m.z = eye.z - t * (eye.z - m.z);
  m.y = kFloorHeight;
}

void RunEditorPass(Engine& e) {
  if (ButtonDown(e, kRightButton)) e.selectedTemplate = kNone;
  Board* board = CurrentBoard(e);
  PreviewAndPlace(e, board);
  DrawFloor(e);
  QueueBackdrop(e, false);

  BoardCounts counts{};
  int32_t picked = board ? VisitPieces(e, *board, counts) : 0;
  if (e.buttonState > 1 && picked == 0 && !ClickIsThePanels(e)) e.selectedObject = kNone;
  WriteWarnings(e, counts);
  DrawSelectionMarker(e);

  // Live or not: the preview is drawn too.
  for (int32_t s = 0; s < kMaxLiveSlots; ++s)
    if (e.world.liveSlots[s].shown == 1) QueueObjectParts(e, s);
}

int32_t AddWorldQuad(Engine& e, float x0, float y0, float z0, float x1, float y1, float z1,
                     const char* texture) {
  return AddWorldQuadOfTexture(e, x0, y0, z0, x1, y1, z1, FindTexture(e.world, texture ? texture : ""));
}

int32_t AddWorldQuadOfTexture(Engine& e, float x0, float y0, float z0, float x1, float y1, float z1,
                              int32_t texture) {
  int32_t i = 0;
  while (i < kMaxWorldVertices && e.queues.marks[i].mark != StripFree) ++i;
  // A list without four vertices of room from its first free one takes no quad.
  if (i > kMaxWorldVertices - 4) return 0;
  const WorldVertex corners[4] = {
      {x0, y0, z0, 0.0f, 1.0f}, {x0, y1, z1, 0.0f, 0.0f}, {x1, y0, z0, 1.0f, 1.0f}, {x1, y1, z1, 1.0f, 0.0f}};
  for (int32_t k = 0; k < 4; ++k) {
    e.queues.world[i + k] = corners[k];
    e.queues.marks[i + k].mark = k < 3 ? StripInside : StripLast;
  }
  e.queues.marks[i + 3].texture = texture;
  e.queues.worldCount = i + 4;
  return 0;
}

PointI ProjectToScreen(Engine& e, float x, float y, float z) {
  return Project(CurrentProjection(e), x, y, z);
}
