// Forms opened by the form manager, as a trigger's form parameter opens them: made once,
// shown and pushed, and drawn only while shown.
#include "forms/ZR_FormManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "Kernel/ArchiveSession.h"
#include "Kernel/GraphDeviceTest.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_TriggerServer.h"
#include "Kernel/ZR_VariableTable.h"
#include "formats/TextureWriter.h"
#include "formats/TriggerWriter.h"

namespace {

constexpr ResourceID kPicture = MakeResourceID(1, 0);
constexpr ResourceID kMenu = MakeResourceID(2, 0);
constexpr ResourceID kHelp = MakeResourceID(2, 1);

formats::ArchiveWriter Archive() {
  formats::ArchiveWriter writer;
  writer.Group("Images", 1);
  writer.Entry("red.tga", formats::TgaBytes(8, 8, 24, std::vector<std::uint32_t>(64, 0xFFFF0000u)));
  writer.Group("Textures", kTextureTypeKey);
  writer.Entry("T_Red.tex", formats::TextureRecordBytes({.bitmapId = MakeResourceID(0, 0),
                                                         .flags = kTextureForceA8R8G8B8}));
  writer.Group("Forms", kFormTypeKey);
  writer.Entry("Frm_Menu.frm", {});
  writer.Entry("Frm_Help.frm", {});
  writer.Group("Variables", kVariableNameTypeKey);
  writer.Entry("V_Form", {});
  writer.Group("EventActions", 29);
  writer.Entry("Ev_Form.eva", formats::EventActionBytes(kNoResource, {{8, false, MakeResourceID(3, 0)}}));
  writer.Group("Triggers", kTriggerTypeKey);
  formats::TriggerFields trigger;
  formats::TriggerElementFields element;
  element.eventActionId = MakeResourceID(4, 0);
  element.params = {{0, static_cast<std::uint32_t>(kHelp)}};
  trigger.actions = {element};
  writer.Entry("Trg_Form.trg", formats::TriggerBytes(trigger));
  return writer;
}

class Forms : public GraphDeviceTest {
 protected:
  void SetUp() override {
    GraphDeviceTest::SetUp();
    session_ = std::make_unique<ArchiveSession>(Archive());
    Show(session_->frame);
    manager_ = std::make_unique<CZR_FormManager>(&session_->frame);
    session_->frame.m_pFormManager = manager_.get();
  }
  void TearDown() override {
    manager_.reset();
    session_.reset();
    GraphDeviceTest::TearDown();
  }

  int RedPixels(CZR_Form* form) {
    int red = 0;
    for (std::uint32_t pixel : DrawSpriteFrame([form] { form->Draw(); })) red += (pixel & 0xFFFFFFu) == 0xFF0000u;
    return red;
  }

  std::unique_ptr<ArchiveSession> session_;
  std::unique_ptr<CZR_FormManager> manager_;
};

TEST_F(Forms, OpeningMakesAFormOnceShowsItAndPushesItEachTime) {
  EXPECT_EQ(manager_->CachedForm(kMenu), nullptr);
  manager_->OpenForm(kMenu);
  CZR_Form* menu = manager_->CachedForm(kMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_formId, kMenu);
  EXPECT_EQ(manager_->Top(), menu);
  manager_->HideForm(menu);
  manager_->OpenForm(kHelp);
  manager_->OpenForm(kMenu);
  EXPECT_EQ(manager_->CachedForm(kMenu), menu) << "made once";
  EXPECT_EQ(menu->m_shown, 1) << "shown again";
  EXPECT_EQ(manager_->OpenCount(), 3);
  EXPECT_EQ(manager_->Open(1), manager_->CachedForm(kHelp));
  manager_->OpenForm(kPicture);
  manager_->OpenForm(kNoResource);
  EXPECT_EQ(manager_->OpenCount(), 3) << "IDs that name no form open nothing";
  EXPECT_EQ(manager_->CachedForm(kPicture), nullptr);
}

TEST_F(Forms, AFormDrawsOnlyWhileShown) {
  manager_->OpenForm(kMenu);
  CZR_Form* menu = manager_->CachedForm(kMenu);
  *menu->GetId() = kPicture;
  *menu->GetWidth() = 8;
  *menu->GetHeight() = 8;
  menu->BindTexture(session_->resources.get());
  EXPECT_EQ(RedPixels(menu), 64);
  manager_->HideForm(menu);
  EXPECT_EQ(RedPixels(menu), 0);
}

TEST_F(Forms, ATriggersFormParameterOpensTheFormAndLeavesItUndrawn) {
  CZR_TriggerServer triggers(&session_->frame);
  CZR_Trigger* trigger = triggers.LoadTrigger(session_->names.IdByName("Trg_Form.trg"));
  ASSERT_NE(trigger, nullptr);
  CZR_Form* help = manager_->CachedForm(kHelp);
  ASSERT_NE(help, nullptr);
  const TriggerParam& param = trigger->m_actions[0].params[0];
  EXPECT_EQ(param.value, help);
  EXPECT_EQ(param.cell, nullptr);
  EXPECT_EQ(help->m_shown, 0);
  EXPECT_EQ(help->m_formActive, 1);
  EXPECT_EQ(manager_->Top(), help) << "open, though not drawn";

  session_->frame.m_pFormManager = nullptr;
  CZR_Trigger* again = triggers.LoadTrigger(session_->names.IdByName("Trg_Form.trg"));
  EXPECT_EQ(again->m_actions[0].params[0].value, nullptr) << "without a form manager there is no form";
}

}  // namespace
