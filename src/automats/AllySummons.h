// The allies a prize calls onto the field: a series of big lightning bolts, three friendly
// UFOs or a meteor shower. Each object is made by the object server and started by its own
// behaviour; a template the archive lacks, or an object the server cannot make, is skipped.
#pragma once

class CZR_GameMainFrame;

// Five big lightning bolts striking one a second, the first at once.
void SendBigLightning(CZR_GameMainFrame* frame);
// The red, green and blue UFOs from beyond the paddle's end of the field; persistent ones
// (sent by the game itself) keep working while the paddle is out of normal play.
void SendFriendlyUfos(CZR_GameMainFrame* frame, bool persistent);
// Ten meteors falling about 0.4 s apart.
void SendMeteorShower(CZR_GameMainFrame* frame);
