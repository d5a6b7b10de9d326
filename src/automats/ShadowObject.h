// The objects the shadow pass draws a shadow with, of the template "Ob_ShadowBrick.god".
#pragma once

class CZR_GameMainFrame;
class CZR_GameObject;

// A new shadow object, neither drawn nor updated (the shadow pass places and draws it
// itself); null without the servers, the template or a scene layer for it.
CZR_GameObject* CreateShadowObject(CZR_GameMainFrame& frame);
