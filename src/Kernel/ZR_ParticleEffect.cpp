#include "Kernel/ZR_ParticleEffect.h"

#include "Kernel/ZR_BinaryServer.h"
#include "Kernel/ZR_Exeption.h"
#include "Kernel/ZR_FormatString.h"
#include "Kernel/ZR_GraphRecords.h"
#include "Kernel/ZR_IOManager.h"
#include "Kernel/ZR_NameServer.h"
#include "Kernel/ZR_ParticleFormat.h"
#include "Kernel/ZR_ResourceServer.h"
#include "Kernel/ZR_TypedIndex.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

constexpr std::size_t kKeyBytes = 8;

// Reads one effect from the opened block stream, which stops at the resource's end; a
// curve's keys are checked to fit before room is made for them.
class EffectReader {
 public:
  explicit EffectReader(CZR_ResourceServer& resources) : m_resources(resources), m_stream(*resources.BlockStream()) {}

  ParticleEffectData Read() {
    ParticleEffectData effect;
    m_stream.ReadByte(effect.curveCount);
    m_stream.ReadByte(effect.emitterCount);
    for (int i = 0; i < effect.curveCount; ++i) effect.curves.push_back(ReadCurve());
    for (int i = 0; i < effect.emitterCount; ++i) effect.emitters.push_back(ReadEmitter());
    return effect;
  }

 private:
  ParticleCurve ReadCurve() {
    ParticleCurve curve;
    m_stream.ReadString(curve.name);
    m_stream.ReadInt(curve.reserved);
    std::uint32_t count = 0;
    m_stream.ReadInt(count);
    if (count > kParticleCurveMaxKeys) {
      Fail(FormatString("Particle curve %s of %s has %u keys, more than %u", curve.name.c_str(), Name(), count,
                        kParticleCurveMaxKeys));
    }
    CheckRoom(std::size_t{count} * kKeyBytes);
    curve.keys.resize(count);
    for (ParticleKey& key : curve.keys) {
      m_stream.ReadInt(key.time);
      m_stream.ReadInt(key.value);
    }
    return curve;
  }

  EmitterDesc ReadEmitter() {
    EmitterDesc desc;
    m_stream.ReadString(desc.name);
    m_stream.ReadInt(desc.reserved);
    m_stream.ReadInt(desc.spatial);
    m_stream.ReadInt(desc.startColour);
    m_stream.ReadInt(desc.endColour);
    m_stream.ReadByte(desc.reservedByte);
    m_stream.ReadByte(desc.entryCount);
    m_stream.ReadInt(desc.textureId);
    for (float& value : desc.accelerationDirection) m_stream.ReadInt(value);
    for (float& value : desc.upVector) m_stream.ReadInt(value);
    for (int i = 0; i < desc.entryCount; ++i) desc.entries.push_back(ReadEntry());
    return desc;
  }

  EmitterEntry ReadEntry() {
    EmitterEntry entry;
    m_stream.ReadByte(entry.type);
    m_stream.ReadInt(entry.base);
    m_stream.ReadInt(entry.range);
    m_stream.ReadInt(entry.curveFlag);
    if (entry.curveFlag != 0) {
      m_stream.ReadString(entry.curveName);
      m_stream.ReadInt(entry.valueAt1);
      m_stream.ReadInt(entry.valueAt0);
    }
    return entry;
  }

  // Fatal unless `more` bytes are left in the resource.
  void CheckRoom(std::size_t more) const {
    if (more > m_stream.ReadLeft()) Fail(FormatString("Ошибка при чтении из файла %s", Name()));
  }

  const char* Name() const {
    const CZR_NameServer* names = m_resources.IOManager()->NameServer();
    const char* name = names ? names->NameOf(m_stream.CurrentId()) : nullptr;
    return name ? name : "";
  }

  [[noreturn]] static void Fail(const std::string& message) {
    ZR_THROW_FATAL(message.c_str(), nullptr, true, false, false);
  }

  CZR_ResourceServer& m_resources;
  CZR_BinaryServer& m_stream;
};

// Red from byte 2, green from byte 1, blue from byte 0, alpha from byte 3.
D3DCOLORVALUE ColourOf(std::uint32_t argb) {
  constexpr float kByte = 1.0f / 255.0f;
  return {static_cast<float>((argb >> 16) & 0xFF) * kByte, static_cast<float>((argb >> 8) & 0xFF) * kByte,
          static_cast<float>(argb & 0xFF) * kByte, static_cast<float>(argb >> 24) * kByte};
}

CVector4 Normalised(const float (&v)[3]) {
  const D3DXVECTOR3 in(v[0], v[1], v[2]);
  D3DXVECTOR3 out;
  D3DXVec3Normalize(&out, &in);
  return {out.x, out.y, out.z, 0.0f};
}

void GiveLoadDefaults(ParticleEmitter& emitter) {
  emitter.m_position = {200.0f, 200.0f, 0.0f, 0.0f};
  emitter.m_spareAngle = 1.5707964f;
  emitter.SetTrack(kTrackEmissionRate, 1.0f, 0.0f);
  emitter.SetTrack(kTrackStartSize, 10.0f, 0.0f);
  emitter.SetTrack(kTrackEndSize, 10.0f, 0.0f);
  emitter.SetTrack(kTrackStartAlpha, 1.0f, 0.0f);
  emitter.SetTrack(kTrackEndAlpha, 0.0f, 0.0f);
  emitter.SetTrack(kTrackLife, 70.0f, 0.0f);
  emitter.SetTrack(kTrackSpeed, 0.8f, 0.0f);
  // Left in degrees: an effect that sets no spread spreads over 360 radians.
  emitter.SetTrack(kTrackSpread, 360.0f, 0.0f);
  emitter.SetTrack(kTrackSpawnArea, 0.0f, 0.0f);
  emitter.SetTrack(kTrackStartAcceleration, 0.0f, 0.0f);
  emitter.SetTrack(kTrackEndAcceleration, 0.0f, 0.0f);
  emitter.m_startColour = {1.0f, 1.0f, 1.0f, 1.0f};
  emitter.m_endColour = {1.0f, 1.0f, 1.0f, 1.0f};
  emitter.m_pTexture = nullptr;
  emitter.m_forceScale = 0.1f;
  emitter.m_reserved = 0;
  emitter.m_accelerationDirection = {0.0f, -1.0f, 0.0f, 0.0f};
  emitter.m_upVector = {0.0f, 1.0f, 0.0f, 0.0f};
}

// The track whose base and range an entry sets: code 2 is the emission rate, which takes
// no curve; codes outside 1 to 11 set nothing.
int BaseTrackOfCode(int code) { return code == kParticleEmissionRate ? kTrackEmissionRate : ParticleTrackOfCode(code); }

// The index of the first curve of the name, -1 when the effect has none of that name.
int FindCurve(const std::vector<ParticleCurve>& curves, const std::string& name) {
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (curves[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void ApplyEntry(ParticleEmitter& emitter, const EmitterEntry& entry, const std::vector<ParticleCurve>& curves) {
  const int track = BaseTrackOfCode(entry.type);
  if (track >= 0) {
    const float scale = entry.type == kParticleSpread ? kParticleDegreesToRadians : 1.0f;
    emitter.SetTrack(static_cast<ParticleTrackIndex>(track), entry.base * scale, entry.range * scale);
  }
  // A name the effect lacks binds no curve, as an entry without a name does.
  const int curve = entry.curveName.empty() ? -1 : FindCurve(curves, entry.curveName);
  if (curve < 0) {
    emitter.SetTrackCurve(entry.type, -1);
    return;
  }
  ParticleTrack& keyed = emitter.SetTrackCurve(entry.type, curve);
  const float life = emitter.Track(kTrackLife).base;
  keyed.keys.clear();
  keyed.keys.reserve(curves[curve].keys.size());
  for (const ParticleKey& key : curves[curve].keys) {
    keyed.keys.push_back({key.time * life, entry.valueAt0 + (entry.valueAt1 - entry.valueAt0) * key.value});
  }
}

}  // namespace

ParticleEffectData ReadParticleEffect(CZR_ResourceServer& resources) { return EffectReader(resources).Read(); }

void ConfigureEmitter(ParticleEmitter& emitter, const EmitterDesc& desc, const std::vector<ParticleCurve>& curves) {
  GiveLoadDefaults(emitter);
  emitter.m_reserved = desc.reserved;
  emitter.m_spatial = static_cast<std::int32_t>(desc.spatial);
  emitter.m_startColour = ColourOf(desc.startColour);
  emitter.m_endColour = ColourOf(desc.endColour);
  emitter.m_accelerationDirection = Normalised(desc.accelerationDirection);
  emitter.m_upVector = Normalised(desc.upVector);
  // A zero up vector leaves no direction to spread about.
  if (emitter.m_upVector.Length() == 0.0f) emitter.m_upVector = {0.0f, 1.0f, 0.0f, 0.0f};
  for (const EmitterEntry& entry : desc.entries) ApplyEntry(emitter, entry, curves);
}

void BindEmitterTexture(ParticleEmitter& emitter, EmitterDesc& desc, CZR_ResourceServer& resources) {
  emitter.m_pTexture = nullptr;
  if (desc.textureId == kNoResource) return;
  auto sprite = std::make_unique<CZR_Sprite>(nullptr);
  SpriteBlock* block = sprite->Block();
  block->resourceId = desc.textureId;
  block->frames = 1;
  block->width = 256;
  block->height = 256;
  block->depth = 0;
  block->position[0] = block->position[1] = block->position[2] = 0.0f;
  sprite->SetAlpha(255);
  sprite->m_visible = true;
  // The graph server takes any ID for a texture slot of its dense index: only a texture's
  // ID is handed to it.
  const CZR_NameServer* names = resources.IOManager() ? resources.IOManager()->NameServer() : nullptr;
  if (names && IndexOfType(*names, desc.textureId, kTextureTypeKey) >= 0) sprite->BindTexture(&resources);
  if (sprite->Texture()) emitter.m_pTexture = sprite->Texture()->FirstFrame();
  desc.textureSprite = std::move(sprite);
}
