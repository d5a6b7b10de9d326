/*
 * Reads an object template from the block stream in stored order, the header, the states and four
 * record lists, and then fetches the meshes, material and textures they name. Counts in the header
 * set how many states and records are read, and its render kind decides how meshes are chosen.
 * State records, meshes and textures sit in parallel tables indexed by state number.
 */
#include "Kernel/ZR_ObjectTemplate.h"

#include <cstring>

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_GraphServer.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_MeshServer.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ResourceServer.h"

namespace {

// Reads count self-sized blocks into records of their full size.
template <typename Record>
void ReadRecords(CZR_BinaryServer& stream, std::uint16_t count, std::vector<Record>& records) {
  // Fresh records replace the old ones, so a second load does not append to the first.
  records.assign(count, Record{});
  for (Record& record : records) stream.ReadBlock(record, sizeof(Record));
}

// Used for the error text only. Each missing link ends in an empty string, so the %s in FailState
// never gets a null pointer.
const char* TemplateName(const CZR_ResourceServer& resources) {
  const CZR_NameServer* names = resources.IOManager() ? resources.IOManager()->NameServer() : nullptr;
  const char* name = names ? names->NameOf(resources.BlockStream()->CurrentId()) : nullptr;
  return name ? name : "";
}

[[noreturn]] void FailState(const CZR_ResourceServer& resources, std::uint16_t state) {
  ZR_THROW_FATAL(
      FormatString("State %u of template %s is past the automat's 12 states", state, TemplateName(resources)).c_str(),
      nullptr, true, false, false);
}

}  // namespace

CZR_ObjectTemplate::CZR_ObjectTemplate() {
  std::memset(&m_header, 0, sizeof m_header);
  m_header.size = sizeof(TemplateHeader);
  m_header.kind = kTemplateHeaderKind;
  // The zero fill does not mean "no resource", which is -1, so the ID fields are set one by one.
  m_header.automatId = kNoResource;
  m_header.layerId = kNoResource;
  m_header.materialId = kNoResource;
  m_header.reserved1 = -1;
  m_header.extraMeshId = kNoResource;
  m_header.renderKind = kRenderFlat;
}

CZR_ObjectTemplate::~CZR_ObjectTemplate() = default;

const StateRecord* CZR_ObjectTemplate::State(int state) const {
  return state >= 0 && state < kAutomatStateCount ? m_pStates[state].get() : nullptr;
}

MeshRecord* CZR_ObjectTemplate::Mesh(int state) const {
  return state >= 0 && state < kAutomatStateCount ? m_pMeshes[state] : nullptr;
}

void CZR_ObjectTemplate::Load(CZR_ResourceServer* resources, bool loadTextures) {
  CZR_BinaryServer& stream = *resources->BlockStream();
  stream.ReadBlock(m_header, sizeof m_header, kTemplateHeaderKind, "template header");
  // These five reads share one stream position, so their order is the stored layout. Swapping two
  // would read one list's bytes into another's records.
  ReadStates(resources);
  ReadRecords(stream, m_header.spawnACount, m_spawnA);
  ReadRecords(stream, m_header.weaponCount, m_weapons);
  ReadRecords(stream, m_header.childCount, m_children);
  ReadRecords(stream, m_header.spawnBCount, m_spawnB);
  // The servers below move the shared archive stream; the template's bytes are all read.
  FetchMeshes(resources);
  if (m_header.materialId != kNoResource) m_pMaterial = resources->GraphServer()->GetMaterial(m_header.materialId);
  if (m_header.extraMeshId != kNoResource) m_pExtraMesh = resources->MeshServer()->GetMesh(m_header.extraMeshId, false);
  // When textures are not asked for, the texture IDs remain in the state records but m_pTextures
  // is left untouched, all null in a new template.
  if (loadTextures) FetchTextures(resources);
}

void CZR_ObjectTemplate::ReadStates(CZR_ResourceServer* resources) {
  CZR_BinaryServer& stream = *resources->BlockStream();
  for (std::uint16_t i = 0; i < m_header.stateCount; ++i) {
    std::uint16_t state = 0;
    stream.ReadShort(state);
    // The number indexes m_pStates below, so it is tested before anything is stored; 11 is the
    // last one accepted.
    if (state >= kAutomatStateCount) FailState(*resources, state);
    auto record = std::make_unique<StateRecord>();
    stream.ReadBlock(*record, sizeof(StateRecord));
    // States may come in any order and leave gaps, whose slots stay null. Assigning to a filled
    // slot frees the record it held.
    m_pStates[state] = std::move(record);
  }
}

void CZR_ObjectTemplate::FetchMeshes(CZR_ResourceServer* resources) {
  CZR_MeshServer* meshes = resources->MeshServer();
  if (m_header.renderKind == kRenderFlat || m_header.renderKind == kRenderScreen) {
    // The mesh IDs in the state records are ignored for these kinds: a new template with state 3
    // described still gives null for Mesh(3).
    m_pMeshes[0] = meshes->m_pDefaultQuad;
    return;
  }
  for (int s = 0; s < kAutomatStateCount; ++s) {
    const StateRecord* record = m_pStates[s].get();
    if (record && record->meshId != kNoResource) {
      m_pMeshes[s] = meshes->GetMesh(record->meshId, (record->flags & kStateSkinnedMesh) != 0);
    }
  }
}

void CZR_ObjectTemplate::FetchTextures(CZR_ResourceServer* resources) {
  for (int s = 0; s < kAutomatStateCount; ++s) {
    const StateRecord* record = m_pStates[s].get();
    // Unlike the meshes, textures are fetched per state for every render kind, flat ones included.
    if (record && record->textureId != kNoResource) {
      m_pTextures[s] = resources->GraphServer()->GetTexture(record->textureId);
    }
  }
}
