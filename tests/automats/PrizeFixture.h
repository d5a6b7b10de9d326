// A frame in play for the prize rules over an archive written by the format writers: every
// prize kind's template (driven by Prize_Automat, 4 units a side, with a shadow child),
// a template of Prize_Automat that is no kind, the caption word, a paddle whose end pieces
// stand 10 to either side, a brick, a prize icon, the Gun frame's icon, the HUD frame and a ball. The well-known IDs are resolved from
// the archive, the frame has its ball and prize lists and a level, and the paddle is
// BoardObject in play at (80, 5, 163).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kernel/GameObjectSession.h"
#include "Kernel/ZR_GameState.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_Level.h"
#include "Kernel/ZR_LevelFile.h"
#include "Kernel/ZR_WellKnownIds.h"
#include "automats/Automat_FramePrieze.h"
#include "automats/Automat_PrizeIcon.h"
#include "automats/PrizeData.h"
#include "automats/PrizeKinds.h"
#include "automats/Prize_Automat.h"
#include "formats/TemplateWriter.h"
#include "formats/TextureWriter.h"
#include "platform/crt/crt.h"

namespace prize_fixture {

// Builds an in-memory archive, loads it into a fresh session for each test and wires the session's
// frame to lists and a level that the fixture owns. Archive() writes the records, SetUp()
// registers the automats, resolves the IDs and places the paddle, and the helpers then create
// bricks and count prizes through that session. Resource IDs here are positions, group first and
// entry second, so these constants hold only while Archive() adds its groups and entries in the
// same order. The prize rules also keep process-wide globals, which are reset on both sides of a
// test.
constexpr ResourceID kPrizeAutomat = MakeResourceID(0, 0);
constexpr ResourceID kIconAutomat = MakeResourceID(0, 1);
constexpr ResourceID kFrameAutomat = MakeResourceID(0, 2);
constexpr ResourceID kBallAutomat = MakeResourceID(0, 3);
constexpr ResourceID kLayer = MakeResourceID(1, 0);
constexpr ResourceID kMaterial = MakeResourceID(2, 0);
constexpr float kBoardX = 80.0f;
constexpr float kBoardZ = 163.0f;
constexpr float kBoardEnd = 10.0f;
constexpr float kPrizeSize = 4.0f;

// The prize templates in kind order.
inline const char* const kPrizeTemplates[kPrizeKindCount] = {
    "Ob_Prieze_Ball_Bar.god",          "Ob_Prieze_Lightning.god",       "Ob_Prieze_Ufo.god",
    "Ob_Prieze_Volcano.god",           "Life.god",                      "Ob_Prieze_RACKET_death.god",
    "Prieze_Magnet.god",               "RACKET_INCREASE.god",           "RACKET_DECREASE.god",
    "Ob_prize_FireBall.god",           "Ob_prize_Ball_Three.god",       "Ob_prize_Ball_Ammo.god",
    "Ob_prize_Ball_Down_Speed.god",    "Ob_PriezeBallSpeedUp.god",      "Ob_prize_Ball_Up.god",
    "Ob_prize_Ball_Down.god",          "Ob_prize_weapon_caseshot.god",  "Ob_prize_weapon_Gun.god",
    "Ob_prize_weapon_Rocket.god",      "Ob_prize_weapon_SmartRocket.god", "Ob_prize_weapon_Cannon.god",
    "Ob_prize_weapon_Balistick.god",
};

// Makes a child placement by looking the name up among the entries written so far. The search
// covers the writer's last group while the ID is built with group 3, so it must run while
// Templates, the fourth group, is being filled. A name not yet written leaves the default ID in
// place without an error.
inline formats::PlacedFields At(const formats::ArchiveWriter& writer, const char* name, float x) {
  formats::PlacedFields placed;
  const std::vector<formats::ArchiveEntry>& entries = writer.groups().back().entries;
  for (std::uint16_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) placed.id = MakeResourceID(3, i);
  }
  placed.position[0] = x;
  return placed;
}

// Entry order sets the IDs: with the shadow at 0 and the paddle end at 1, the first prize kind
// gets MakeResourceID(3, 2).
inline formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Automats", kAutomatNameTypeKey);
  writer.Entry("Prize_Automat", {});
  writer.Entry("Automat_PrizeIcon", {});
  writer.Entry("Automat_FramePrieze", {});
  writer.Entry("Automat_Ball", {});
  writer.Group("Layers", 11);
  writer.Entry("Layer_Field", {});
  writer.Group("Materials", kMaterialTypeKey);
  formats::MaterialFields plain;
  // Starting from a non-zero red lets a test tell a caption whose emission was set to 0 from one
  // left as loaded.
  plain.emissive[0] = 1.0f;
  writer.Entry("M_Plain.mat", formats::MaterialRecordBytes(plain));
  writer.Group("Templates", kObjectTemplateTypeKey);
  formats::TemplateFields inLayer;
  inLayer.layerId = kLayer;
  inLayer.materialId = kMaterial;
  inLayer.scale[0] = inLayer.scale[1] = inLayer.scale[2] = 1.0f;
  // Children name templates by ID, so the children come first.
  writer.Entry("Ob_PrizeShadow.god", formats::TemplateBytes(inLayer));
  writer.Entry("Ob_BoardEnd.god", formats::TemplateBytes(inLayer));
  formats::TemplateFields prize = inLayer;
  prize.automatId = kPrizeAutomat;
  prize.renderKind = 2;
  prize.boxSize[0] = prize.boxSize[1] = prize.boxSize[2] = kPrizeSize;
  prize.children = {At(writer, "Ob_PrizeShadow.god", 0.0f)};
  for (const char* name : kPrizeTemplates) writer.Entry(name, formats::TemplateBytes(prize));
  // Same record as the real kinds, so its name, absent from kPrizeTemplates, is what sets it
  // apart.
  writer.Entry("Ob_Odd.god", formats::TemplateBytes(prize));
  formats::TemplateFields board = inLayer;
  // Offsets are relative to the paddle: at x 80 the ends stand at 70 and 90.
  board.children = {At(writer, "Ob_BoardEnd.god", -kBoardEnd), At(writer, "Ob_BoardEnd.god", kBoardEnd)};
  writer.Entry("Board.god", formats::TemplateBytes(board));
  writer.Entry("Ob_Wordletter.god", formats::TemplateBytes(inLayer));
  writer.Entry("Ob_Brick.god", formats::TemplateBytes(inLayer));
  formats::TemplateFields icon = inLayer;
  icon.automatId = kIconAutomat;
  // Four frames at 10 a second make a 400 ms loop: frame 2 shows at 250 ms and frame 0 again at
  // 400 ms.
  icon.states = {{.number = 0, .frameCount = 4, .animationSpeed = 10.0f}};
  writer.Entry("Ob_Icon.god", formats::TemplateBytes(icon));
  writer.Entry("Ob_prize_weapon_Gun_Icon.god", formats::TemplateBytes(icon));
  formats::TemplateFields hudFrame = inLayer;
  hudFrame.automatId = kFrameAutomat;
  writer.Entry("Ob_FramePrieze.god", formats::TemplateBytes(hudFrame));
  formats::TemplateFields ball = inLayer;
  ball.automatId = kBallAutomat;
  writer.Entry("Ball.god", formats::TemplateBytes(ball));
  return writer;
}

// Clears the globals that outlive a test, so that score, counters and object pointers don't leak
// into the next one. WellKnownIds is not covered; TearDown() resets it separately.
inline void ResetPrizeState() {
  GlobalGameScore = 0;
  BoardObject = nullptr;
  MagnetActive = 0;
  BarrierActive = 0;
  LivePrizeCount = 0;
  LifeJustLost = 0;
  LifePrizesDropped = 0;
  PrizeCaption = nullptr;
  ResetPrizeDropCounters();
}

class PrizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPrizeState();
    // A fixed seed makes the random lane draws repeat from run to run.
    crt::srand(1);
    session_ = std::make_unique<GameObjectSession>(Archive(), nullptr);
    // The names must match the entries of the Automats group, since PrizeAutomat() finds its
    // automat by the entry's ID. Automat_Ball has an entry but gets no automat here.
    session_->Register("Prize_Automat", new Prize_Automat(&frame()));
    session_->Register("Automat_PrizeIcon", new Automat_PrizeIcon(&frame()));
    session_->Register("Automat_FramePrieze", new Automat_FramePrieze(&frame()));
    ResolveWellKnownIds(session_->names);
    level_ = std::make_unique<CZR_Level>(&frame());
    frame().m_pLevel = level_.get();
    frame().BallList = &balls_;
    frame().PriezeList = &prizes_;
    frame().NumFramePrize = &hudFrames_;
    frame().BarierList = &barrier_;
    board_ = session_->Create("Board.god");
    board_->Block()->position[0] = kBoardX;
    board_->Block()->position[1] = 5.0f;
    board_->Block()->position[2] = kBoardZ;
    BoardObject = board_;
  }
  // The frame lives inside the session, so its borrowed pointers are cleared before the session is
  // destroyed. The globals come last, which also drops BoardObject once its object is gone.
  void TearDown() override {
    frame().m_pLevel = nullptr;
    frame().BallList = nullptr;
    frame().PriezeList = nullptr;
    frame().NumFramePrize = nullptr;
    frame().BarierList = nullptr;
    session_.reset();
    WellKnownIds = WellKnownIdTable{};
    ResetPrizeState();
  }

  CZR_GameMainFrame& frame() { return session_->frame; }
  ResourceID Id(const char* name) { return session_->names.IdByName(name); }
  CFiniteAutomat* PrizeAutomat() { return frame().GetAutomat(kPrizeAutomat); }

  // A brick standing at the point, whose fixed prize is `prize` (-1: none).
  CZR_GameObject* Brick(float x, float y, float z, ResourceID prize = kNoResource) {
    // The point goes into the world matrix alone; Block()->position keeps its created value,
    // unlike the paddle, which SetUp() places through its block.
    CZR_GameObject* brick = session_->Create("Ob_Brick.god");
    brick->m_world = CMatrix4::Identity();
    brick->m_world.Row(3).Set(x, y, z, 1.0f);
    brick->Block()->prizeId = prize;
    return brick;
  }
  void AddLevelPrize(const char* name, std::int32_t weight) {
    // The name must be in the archive for the entry to refer to a real template. The fixture keeps
    // no pointer to the entry it adds.
    level_->PrizeTable().Add(new LevelPrizeEntry{{16, 0}, Id(name), weight});
  }
  // Prizes in the list of the template.
  int Falling(const char* name) {
    int count = 0;
    // Each match adds 1, and a prize listed twice counts twice.
    for (std::uint16_t i = 0; i < prizes_.m_nCount; ++i) count += prizes_.m_ppItems[i]->Block()->templateId == Id(name);
    return count;
  }

  std::unique_ptr<GameObjectSession> session_;
  std::unique_ptr<CZR_Level> level_;
  CPtrArray<CZR_GameObject> balls_{1, 10};
  CPtrArray<CZR_GameObject> prizes_{1, 10};
  CPtrArray<CZR_GameObject> hudFrames_{1, 10};
  CPtrArray<CZR_GameObject> barrier_{1, 16};
  // Stays usable when a test sets BoardObject to null, but dangles once TearDown() has destroyed
  // the session.
  CZR_GameObject* board_ = nullptr;
};

}  // namespace prize_fixture
