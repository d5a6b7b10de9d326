// The frame's mouse cursor object (m_pCursor). Its template's objects go into no list of
// their layer, so the frame owns it: its users replace and delete it only through these,
// which also let go of the children it has in layers.
#pragma once

class CZR_GameMainFrame;
class CZR_GameObject;

// Deletes the cursor object, when there is one, and forgets it.
void DeleteFrameCursor(CZR_GameMainFrame& frame);
// The old cursor deleted and a new one of "Ob_cursor_mouse.god" in its place (none when the
// archive has no such template); the new one.
CZR_GameObject* ReplaceFrameCursor(CZR_GameMainFrame& frame);
