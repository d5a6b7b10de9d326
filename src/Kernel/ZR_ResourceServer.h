// Owns the shared block stream and the load-by-ID servers. Deleting it never closes the
// shared archive stream: only the main frame does, once, at teardown.
#pragma once

#include <memory>

#include "Kernel/ZR_ResourceID.h"

class CZR_BinaryServer;
class CZR_GameMainFrame;
class CZR_GraphServer;
class CZR_IOManager;
class CZR_MeshServer;
class CZR_MessageServer;
class CZR_OrderServer;
class CZR_PathServer;
class CZR_SoundScreen;
class CZR_SoundServer;
class CZR_Weapon;
class CZR_WeaponServer;
struct MeshRecord;
struct TextureRecord;

class CZR_ResourceServer {
 public:
  // Takes the frame's IO manager and creates, in this order, the block stream, the graph
  // server, the sound server (with the sound screen, possibly still null), the text
  // server, the weapon server, the path server, the order server and the mesh server.
  CZR_ResourceServer(CZR_GameMainFrame* frame, CZR_SoundScreen* screen, int language);
  // Deletes them in reverse order: each server outlives those made after it.
  virtual ~CZR_ResourceServer();
  CZR_ResourceServer(const CZR_ResourceServer&) = delete;
  CZR_ResourceServer& operator=(const CZR_ResourceServer&) = delete;

  // Opens the resource on the shared block stream (see CZR_BinaryServer::OpenRead).
  bool OpenStream(ResourceID id);
  void CloseReadFile();
  void CloseWriteFile();
  // The text server's text for the ID.
  const char* GetText(ResourceID id);
  // The graph server's texture record of the ID (nothing in the game calls it).
  TextureRecord* GetTexture(ResourceID id);
  // The weapon server's weapon of the ID (nothing in the game calls it).
  CZR_Weapon* GetWeapon(ResourceID id);
  // The mesh server's record of the ID (nothing in the game calls it).
  MeshRecord* GetMesh(ResourceID id, bool skinned);

  CZR_BinaryServer* BlockStream() const { return m_pBinaryServer.get(); }
  CZR_GraphServer* GraphServer() const { return m_pGraphServer.get(); }
  CZR_SoundServer* SoundServer() const { return m_pSoundServer.get(); }
  CZR_MessageServer* MessageServer() const { return m_pMessageServer.get(); }
  CZR_WeaponServer* WeaponServer() const { return m_pWeaponServer.get(); }
  CZR_PathServer* PathServer() const { return m_pPathServer.get(); }
  CZR_OrderServer* OrderServer() const { return m_pOrderServer.get(); }
  CZR_MeshServer* MeshServer() const { return m_pMeshServer.get(); }
  CZR_IOManager* IOManager() const { return m_pIOManager; }
  CZR_GameMainFrame* Frame() const { return m_pFrame; }

 private:
  std::unique_ptr<CZR_BinaryServer> m_pBinaryServer;
  std::unique_ptr<CZR_GraphServer> m_pGraphServer;
  std::unique_ptr<CZR_SoundServer> m_pSoundServer;
  std::unique_ptr<CZR_MessageServer> m_pMessageServer;
  std::unique_ptr<CZR_WeaponServer> m_pWeaponServer;
  std::unique_ptr<CZR_PathServer> m_pPathServer;
  std::unique_ptr<CZR_OrderServer> m_pOrderServer;
  std::unique_ptr<CZR_MeshServer> m_pMeshServer;
  CZR_IOManager* m_pIOManager;
  CZR_GameMainFrame* m_pFrame;
};
