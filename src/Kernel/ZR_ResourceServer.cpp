/*
 * Builds the load-by-ID servers, hands them out and passes simple requests on to the one
 * concerned. They share the frame's IO manager, which is borrowed and not deleted here. The
 * forwarding calls do no checks of their own, so results and failures are those of the server
 * behind them.
 */
#include "Kernel/ZR_ResourceServer.h"

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_GameMainFrame.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_MessageServer.h"
#include "Kernel/ZR_OrderServer.h"
#include "Kernel/ZR_PathServer.h"
#include "Kernel/ZR_SoundServer.h"
#include "Kernel/ZR_WeaponServer.h"

CZR_ResourceServer::CZR_ResourceServer(CZR_GameMainFrame* frame, CZR_SoundScreen* screen, int language)
    : m_pIOManager(frame ? frame->m_pIOManager : nullptr), m_pFrame(frame) {
  // The IO manager pointer is already set by the initializer list, though it is declared after the
  // servers. It is null when there is no frame.
  m_pBinaryServer = std::make_unique<CZR_BinaryServer>(m_pIOManager);
  m_pGraphServer = std::make_unique<CZR_GraphServer>(m_pIOManager);
  m_pSoundServer = std::make_unique<CZR_SoundServer>(m_pIOManager, screen);
  m_pMessageServer = std::make_unique<CZR_MessageServer>(m_pIOManager, language);
  m_pWeaponServer = std::make_unique<CZR_WeaponServer>(frame);
  m_pPathServer = std::make_unique<CZR_PathServer>(frame);
  m_pOrderServer = std::make_unique<CZR_OrderServer>(frame);
  m_pMeshServer = std::make_unique<CZR_MeshServer>(m_pIOManager);
}

// Has to be defined here, where the server types are complete, since the header only declares
// them. Resetting one by one also leaves the accessors returning null for servers already gone.
CZR_ResourceServer::~CZR_ResourceServer() {
  m_pMeshServer.reset();
  m_pOrderServer.reset();
  m_pPathServer.reset();
  m_pWeaponServer.reset();
  m_pMessageServer.reset();
  m_pSoundServer.reset();
  m_pGraphServer.reset();
  m_pBinaryServer.reset();
}

bool CZR_ResourceServer::OpenStream(ResourceID id) { return m_pBinaryServer->OpenRead(id); }

void CZR_ResourceServer::CloseReadFile() { m_pBinaryServer->CloseRead(); }

void CZR_ResourceServer::CloseWriteFile() { m_pBinaryServer->CloseWrite(); }

const char* CZR_ResourceServer::GetText(ResourceID id) { return m_pMessageServer->GetText(id); }

TextureRecord* CZR_ResourceServer::GetTexture(ResourceID id) { return m_pGraphServer->GetTexture(id); }

CZR_Weapon* CZR_ResourceServer::GetWeapon(ResourceID id) { return m_pWeaponServer->GetWeapon(id); }

MeshRecord* CZR_ResourceServer::GetMesh(ResourceID id, bool skinned) { return m_pMeshServer->GetMesh(id, skinned); }
