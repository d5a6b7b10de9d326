// The options screen's two hooks, which the handler server's set-up and per-frame hooks run
// for every object they are given; each acts only on the form "Frm_Options.frm" (its name
// compared without regard to case). The screen's handlers are the server's own.
#pragma once

class CZR_Control;
class CZR_GameMainFrame;

// The options as the form opens with them, GlobalOptionsOpen set, and the volume controls
// usable as the audio devices and the sound and music switches allow.
void SetUpOptionsScreen(CZR_GameMainFrame& frame, CZR_Control* control);
// The sliders and switches as they stand applied: the volumes heard and the brightness seen.
void PreviewOptions(CZR_GameMainFrame& frame, CZR_Control* control);
