// The frame pass's steps over the forms: forms opened and closed by name, the top form
// faded in and updated frame by frame.
#include <gtest/gtest.h>

#include "ZR_FramePass.h"
#include "forms/FormSession.h"

namespace {

using forms_test::FormSession;

TEST(FramePassForms, FormsOpenByNameAndTheTopFormFadesInAsItUpdates) {
  FormSession session([](const forms_test::EntryIds& id) {
    return forms_test::FormFiles{{"Frm_GameOver.frm", forms_test::TracedForm(id)}};
  });
  std::unique_ptr<CZR_FormManager> forms = session.Manager();
  CZR_GameMainFrame& frame = session.archive.frame;

  EXPECT_FALSE(FramePass::OpenForm(frame, "Frm_Missing.frm"));
  FramePass::StartTopFormFade(frame);
  FramePass::UpdateTopForm(frame, 16.0f);
  EXPECT_EQ(forms->OpenCount(), 0) << "nothing to fade or update";

  ASSERT_TRUE(FramePass::OpenForm(frame, "Frm_GameOver.frm"));
  CZR_Form* result = forms->Top();
  ASSERT_NE(result, nullptr);
  FramePass::StartTopFormFade(frame);
  EXPECT_EQ(result->GetAlpha(), 0);
  FramePass::UpdateTopForm(frame, 100.0f);
  EXPECT_EQ(result->GetAlpha(), 100) << "255 alpha steps in 255 ms";
  FramePass::CloseTopForm(frame);
  EXPECT_EQ(forms->Top(), nullptr);
  EXPECT_EQ(FormSession::Trace(*forms).trace, "Frm_GameOver.frm.setup Frm_GameOver.frm.opened Frm_GameOver.frm.closed");
}

}  // namespace
