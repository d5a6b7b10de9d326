// The main frame as far as the kernel reaches it: the context the servers are handed and
// through which they find each other, and the display objects it keeps for the run. The
// frame owns the servers it points to; the display members are filled when the device is
// created and cleared at teardown before the device and the sprite are released.
#pragma once

#include <cstdint>
#include <vector>

#include "Kernel/ZR_ResourceID.h"
#include "platform/d3dx8/d3dx8.h"

class CFiniteAutomat;
class CZR_GameObjectServer;
class CZR_SceneLayer;
class CZR_NameServer;
class CZR_IOManager;
class CZR_ResourceServer;
class CZR_SoundScreen;
class CZR_SoundManager;
class CZR_MediaManager;
class CZR_FontServer;
class CZR_FormOpener;
class CZR_GameObject;
class CZR_TriggerServer;

class CZR_GameMainFrame {
 public:
  virtual ~CZR_GameMainFrame() = default;

  CZR_NameServer* m_pNameServer = nullptr;
  CZR_IOManager* m_pIOManager = nullptr;
  CZR_ResourceServer* m_pResourceServer = nullptr;
  CZR_SoundScreen* m_pSoundScreen = nullptr;

  // Game objects: their server; one scene layer per scene-layer name, in dense order; the
  // automat registry, one automat per automat name by its dense index, null where no class
  // has the name. The frame's teardown deletes them all.
  CZR_GameObjectServer* m_pGameObjectServer = nullptr;
  std::vector<CZR_SceneLayer*> m_SceneLayers;
  std::vector<CFiniteAutomat*> m_Automats;
  // The registry's automat of an automat-name ID; null for an ID of another type.
  CFiniteAutomat* GetAutomat(ResourceID id) const;
  // Sound: CreateSoundScreen makes the device once during start-up and hands it to the
  // sound server; true when it works. The sound manager plays on 16 channels; the media
  // manager answers (owner, event) pairs from the sound table.
  virtual bool CreateSoundScreen();
  CZR_SoundManager* m_pSoundManager = nullptr;
  CZR_MediaManager* m_pMediaManager = nullptr;
  // Fonts, level triggers and what triggers reach: the form manager, and the named
  // variables' bindings by the dense index of their names (type key 13), which exported
  // trigger parameters take while their trigger lives. FindObjectById gives the first game
  // object of the scene layers, in index order, whose block carries the object id; null
  // when none does.
  CZR_FontServer* m_pFontServer = nullptr;
  CZR_TriggerServer* m_pTriggerServer = nullptr;
  CZR_FormOpener* m_pFormManager = nullptr;
  std::vector<void*> m_ppVariableReferences;
  CZR_GameObject* FindObjectById(std::int32_t objectId) const;

  IDirect3DDevice8* m_pDevice = nullptr;
  // The one sprite interface every sprite, control and font draws through.
  ID3DXSprite* m_pSprite = nullptr;
  // The graph server's texture formats: without alpha, and with alpha
  // (see ChooseAlphaTextureFormat).
  D3DFORMAT m_PlainTextureFormat = D3DFMT_R5G6B5;
  D3DFORMAT m_AlphaTextureFormat = D3DFMT_A8R8G8B8;
  // Screen pixels a full-screen picture is stretched over.
  WORD m_nPictureWidth = 800;
  WORD m_nPictureHeight = 600;
};

// The frame, for code that is not handed it.
extern CZR_GameMainFrame* GlobalFrame;

// The first of A4R4G4B4, A8R3G3B2 and A1R5G5B5 that the Direct3D object takes as a texture
// format of the HAL device on the default adapter in the display format, else A8R8G8B8.
D3DFORMAT ChooseAlphaTextureFormat(IDirect3D8* direct3d, D3DFORMAT displayFormat);
