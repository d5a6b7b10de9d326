// The device's transforms, material, lights, render states and texture stages: kept as
// set, and turned into GL state by the Apply functions when a draw needs them.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/d3d8/device.h"
#include "platform/d3d8/diagnostics.h"
#include "platform/d3d8/texture.h"

namespace d3d8 {

namespace {

// Render states that act; any other state keeps its value and is reported when set away
// from its default. Fog acts as the platform's does without a fog mode: it changes nothing.
constexpr D3DRENDERSTATETYPE kActingStates[] = {
    D3DRS_ZENABLE,          D3DRS_FILLMODE,     D3DRS_SHADEMODE,       D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE,  D3DRS_SRCBLEND,     D3DRS_DESTBLEND,       D3DRS_CULLMODE,
    D3DRS_ZFUNC,            D3DRS_ALPHAREF,     D3DRS_ALPHAFUNC,       D3DRS_ALPHABLENDENABLE,
    D3DRS_FOGENABLE,        D3DRS_SPECULARENABLE, D3DRS_TEXTUREFACTOR, D3DRS_LIGHTING,
    D3DRS_AMBIENT,          D3DRS_COLORVERTEX,  D3DRS_LOCALVIEWER,     D3DRS_NORMALIZENORMALS,
    D3DRS_VERTEXBLEND,      D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,
};

constexpr DWORD kDiffuseMaterialSource = 145;
// This state is only kept for its getter: no Apply function reads it, and setting it away from its
// default is reported.
constexpr DWORD kSpecularMaterialSource = 146;
constexpr DWORD kMaterialSourceColor1 = 1;
constexpr DWORD kMaterialSourceColor2 = 2;

// Projection fix-up applied after the game's projection: y flipped so row 0 of every
// framebuffer object is the top of the image, depth 0..1 made GL's -1..1.
constexpr D3DMATRIX kToGlClip = {{
    {1, 0, 0, 0},
    {0, -1, 0, 0},
    {0, 0, 2, 0},
    {0, 0, -1, 1},
}};

// States not named here default to 0, which leaves alpha test, blending, fog and stencil off. The
// depth test alone depends on the argument: it starts on only when the device has a depth surface
// of its own.
std::array<DWORD, kRenderStateCount> DefaultRenderStates(bool withDepth) {
  std::array<DWORD, kRenderStateCount> states = {};
  states[D3DRS_ZENABLE] = withDepth ? D3DZB_TRUE : D3DZB_FALSE;
  states[D3DRS_FILLMODE] = D3DFILL_SOLID;
  states[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  states[D3DRS_ZWRITEENABLE] = TRUE;
  states[D3DRS_LASTPIXEL] = TRUE;
  states[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  states[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  states[D3DRS_CULLMODE] = D3DCULL_CCW;
  states[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  states[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  states[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  states[D3DRS_CLIPPING] = TRUE;
  states[D3DRS_LIGHTING] = TRUE;
  states[D3DRS_COLORVERTEX] = TRUE;
  states[D3DRS_LOCALVIEWER] = TRUE;
  states[kDiffuseMaterialSource] = kMaterialSourceColor1;
  states[kSpecularMaterialSource] = kMaterialSourceColor2;
  states[D3DRS_COLORWRITEENABLE] = 0xF;
  states[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  return states;
}

// Both tables are built once, on first use, and live as long as the program, so the returned
// reference stays valid. StateIsDefaultOrActs looks here on each SetRenderState.
const std::array<DWORD, kRenderStateCount>& DefaultsOf(bool withDepth) {
  static const std::array<DWORD, kRenderStateCount> withDepthStates = DefaultRenderStates(true);
  static const std::array<DWORD, kRenderStateCount> withoutDepthStates = DefaultRenderStates(false);
  return withDepth ? withDepthStates : withoutDepthStates;
}

// The list is spread into a table once, making the test a single lookup. `state` must be below
// kRenderStateCount; SetRenderState checks that before it asks.
bool Acts(D3DRENDERSTATETYPE state) {
  static const std::array<bool, kRenderStateCount> acting = [] {
    std::array<bool, kRenderStateCount> table = {};
    for (D3DRENDERSTATETYPE acts : kActingStates) table[acts] = true;
    return table;
  }();
  return acting[state];
}

// The parts of the GL state a render state feeds. Lighting itself is looked at on every
// draw; a state in no group is read by no part.
enum StateGroup : unsigned {
  kRasterGroup = 1,
  kLightsGroup = 2,
  kMaterialGroup = 4,
  kCombinerGroup = 8,
  kTransformGroup = 16,
};

// A state that an Apply function reads must be listed under that function's group, or setting it
// would leave GL on the old value until something else marked the group stale. States read afresh
// by each draw, such as D3DRS_LIGHTING and D3DRS_STENCILENABLE, need no group.
unsigned GroupsOf(DWORD state) {
  switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_FILLMODE:
    case D3DRS_SHADEMODE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_CULLMODE:
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_COLORWRITEENABLE:
    case D3DRS_BLENDOP:
      return kRasterGroup;
    case D3DRS_AMBIENT:
    case D3DRS_LOCALVIEWER:
      return kLightsGroup;
    case D3DRS_SPECULARENABLE:
    case D3DRS_COLORVERTEX:
    case kDiffuseMaterialSource:
      return kMaterialGroup;
    case D3DRS_TEXTUREFACTOR:
      return kCombinerGroup;
    case D3DRS_VERTEXBLEND:
      return kTransformGroup;
    default:
      return 0;
  }
}

// Stage states that set how the stage's texture is sampled; the others set its combiner.
bool IsSamplerState(DWORD type) {
  return type == D3DTSS_MAGFILTER || type == D3DTSS_MINFILTER || type == D3DTSS_MIPFILTER ||
         type == D3DTSS_ADDRESSU || type == D3DTSS_ADDRESSV;
}

// Stage 0 starts by multiplying the texture with the current colour and taking alpha from the
// texture alone; the later stages start disabled. The filters start at point sampling without
// mipmaps.
std::array<DWORD, kStageStateCount> DefaultStageStates(DWORD stage) {
  std::array<DWORD, kStageStateCount> states = {};
  states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  states[D3DTSS_TEXCOORDINDEX] = stage;
  states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
  states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
  states[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
  states[D3DTSS_MINFILTER] = D3DTEXF_POINT;
  states[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  return states;
}

// The table follows the order of the platform's values, which start at 1: D3DCMP_LESSEQUAL is 4,
// so entry 3, GL_LEQUAL. A value outside the range, 0 included, gives nothing, and Mapped then
// falls back.
std::optional<GLenum> CompareFunction(DWORD value) {
  static constexpr GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                          GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  if (value < D3DCMP_NEVER || value > D3DCMP_ALWAYS) return std::nullopt;
  return kFunctions[value - D3DCMP_NEVER];
}

// Same scheme as CompareFunction: D3DBLEND_SRCALPHA is 5, so entry 4, GL_SRC_ALPHA. Platform
// values past D3DBLEND_SRCALPHASAT have no entry here.
std::optional<GLenum> BlendFactor(DWORD value) {
  static constexpr GLenum kFactors[] = {
      GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
      GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
      GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
  if (value < D3DBLEND_ZERO || value > D3DBLEND_SRCALPHASAT) return std::nullopt;
  return kFactors[value - D3DBLEND_ZERO];
}

// Source and destination keep their roles in both subtractions: D3DBLENDOP_REVSUBTRACT is 3, so
// entry 2, destination minus source in GL as well.
std::optional<GLenum> BlendEquation(DWORD value) {
  static constexpr GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                          GL_MIN, GL_MAX};
  if (value < D3DBLENDOP_ADD || value > D3DBLENDOP_MAX) return std::nullopt;
  return kEquations[value - D3DBLENDOP_ADD];
}

// The GL value for a state, or its default's when the value is not one the layer knows.
template <class Map>
GLenum Mapped(Map map, const char* what, DWORD value, DWORD fallback) {
  if (auto mapped = map(value)) return *mapped;
  ReportUnsupported(what, value);
  // The fallback must itself be a value the map knows, since its result is read without a test.
  // The kept state is not changed, so the getter still returns what was set.
  return *map(fallback);
}

void SetColor(GLenum light, GLenum name, const D3DCOLORVALUE& color) {
  const GLfloat values[4] = {color.r, color.g, color.b, color.a};
  glLightfv(light, name, values);
}

void SetMaterialColor(GLenum name, const D3DCOLORVALUE& color) {
  const GLfloat values[4] = {color.r, color.g, color.b, color.a};
  glMaterialfv(GL_FRONT_AND_BACK, name, values);
}

// One texture-stage argument as a GL combiner source and operand.
struct CombinerArgument {
  GLenum source;
  GLenum operand;
};

// The selector bits choose the source and the two modifier bits choose the operand: D3DTA_TEXTURE
// with D3DTA_COMPLEMENT becomes GL_TEXTURE with GL_ONE_MINUS_SRC_COLOR in the colour half. In the
// alpha half the operand is an alpha one, as GL accepts no colour operand there. An unknown
// selector is reported and read as the diffuse colour.
CombinerArgument Argument(DWORD argument, bool alpha) {
  GLenum source = GL_PRIMARY_COLOR;
  switch (argument & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
      break;
    case D3DTA_CURRENT:
      // On unit 0, GL's previous result is the primary colour, just as the platform's current
      // colour is the diffuse one at stage 0.
      source = GL_PREVIOUS;
      break;
    case D3DTA_TEXTURE:
      source = GL_TEXTURE;
      break;
    case D3DTA_TFACTOR:
      // The constant is the texture factor, which ApplyStage0Combiner loads as the environment
      // colour.
      source = GL_CONSTANT;
      break;
    default:
      ReportUnsupported("texture stage argument", argument);
  }
  const bool complement = argument & D3DTA_COMPLEMENT;
  const bool useAlpha = alpha || (argument & D3DTA_ALPHAREPLICATE);
  GLenum operand = useAlpha ? (complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA)
                            : (complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
  return {source, operand};
}

// Sets the colour or the alpha half of unit 0's combiner for one texture operation.
void ConfigureCombiner(bool alpha, DWORD operation, DWORD argument1, DWORD argument2) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  const GLenum sources[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
  const GLenum alphaSources[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
  const GLenum operands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
  const GLenum alphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
  auto setArgument = [&](int slot, CombinerArgument argument) {
    glTexEnvi(GL_TEXTURE_ENV, alpha ? alphaSources[slot] : sources[slot], argument.source);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? alphaOperands[slot] : operands[slot], argument.operand);
  };
  GLenum mode = GL_MODULATE;
  float factor = 1.0f;
  CombinerArgument first = Argument(argument1, alpha);
  CombinerArgument second = Argument(argument2, alpha);
  std::optional<CombinerArgument> weight;
  switch (operation) {
    case D3DTOP_DISABLE:
      mode = GL_REPLACE;
      // A disabled stage hands on what came in, which on unit 0 is the vertex or lighting colour,
      // untouched by the texture.
      first = {GL_PREVIOUS, static_cast<GLenum>(alpha ? GL_SRC_ALPHA : GL_SRC_COLOR)};
      break;
    case D3DTOP_SELECTARG1:
      mode = GL_REPLACE;
      break;
    case D3DTOP_SELECTARG2:
      mode = GL_REPLACE;
      first = second;
      break;
    case D3DTOP_MODULATE:
      break;
    case D3DTOP_MODULATE2X:
      // The factor goes into GL's scale, applied to the product before clamping: 0.5 x 0.5 x 2
      // gives 0.5, so a mid-grey lightmap keeps the base colour.
      factor = 2.0f;
      break;
    case D3DTOP_MODULATE4X:
      factor = 4.0f;
      break;
    case D3DTOP_ADD:
      mode = GL_ADD;
      break;
    case D3DTOP_ADDSIGNED:
      mode = GL_ADD_SIGNED;
      break;
    case D3DTOP_SUBTRACT:
      // GL takes the second argument from the first, the same order as the platform.
      mode = GL_SUBTRACT;
      break;
    case D3DTOP_BLENDDIFFUSEALPHA:
      mode = GL_INTERPOLATE;
      // GL weighs the first argument by this third one and the second by its complement: a diffuse
      // alpha of 0.25 gives a quarter of argument 1 and three quarters of argument 2.
      weight = CombinerArgument{GL_PRIMARY_COLOR, GL_SRC_ALPHA};
      break;
    case D3DTOP_BLENDTEXTUREALPHA:
      mode = GL_INTERPOLATE;
      weight = CombinerArgument{GL_TEXTURE, GL_SRC_ALPHA};
      break;
    default:
      // An unknown operation keeps the values set above the switch and so acts as a plain
      // modulate.
      ReportUnsupported("texture operation", operation);
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, mode);
  // Set for each operation, even at 1, or the scale of an earlier MODULATE2X or MODULATE4X would
  // stay in force.
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
  setArgument(0, first);
  setArgument(1, second);
  // Only GL_INTERPOLATE reads the third slot; for the other modes it may keep whatever it held.
  if (weight) setArgument(2, *weight);
}

// GL packs both platform filters into one value: linear with mip filter point becomes
// GL_LINEAR_MIPMAP_NEAREST. Anisotropic counts as linear, and any other mip filter, D3DTEXF_NONE
// included, samples the base level only.
GLint MinificationFilter(DWORD minFilter, DWORD mipFilter) {
  const bool linear = minFilter == D3DTEXF_LINEAR || minFilter == D3DTEXF_ANISOTROPIC;
  switch (mipFilter) {
    case D3DTEXF_POINT:
      return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC:
      return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
      return linear ? GL_LINEAR : GL_NEAREST;
  }
}

GLint AddressMode(DWORD address) {
  switch (address) {
    case D3DTADDRESS_WRAP:
      return GL_REPEAT;
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    default:
      // An unknown mode is reported and repeats, which is also the platform's default.
      ReportUnsupported("texture address mode", address);
      return GL_REPEAT;
  }
}

// The GL filters and address modes a stage's states ask for.
SamplerState SamplingOf(const std::array<DWORD, kStageStateCount>& ts) {
  const DWORD mag = ts[D3DTSS_MAGFILTER];
  return {mag == D3DTEXF_LINEAR || mag == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST,
          MinificationFilter(ts[D3DTSS_MINFILTER], ts[D3DTSS_MIPFILTER]), AddressMode(ts[D3DTSS_ADDRESSU]),
          AddressMode(ts[D3DTSS_ADDRESSV])};
}

D3DMATRIX* TransformSlot(D3DTRANSFORMSTATETYPE state, D3DMATRIX& view, D3DMATRIX& projection,
                         std::array<D3DMATRIX, kBlendMatrixCount>& world) {
  if (state == D3DTS_VIEW) return &view;
  if (state == D3DTS_PROJECTION) return &projection;
  // D3DTS_WORLD + 1 to + 3 reach world_[1] to world_[3], the further blend matrices. The pointer
  // leads into the device's own members, so writing through it changes the kept state; the caller
  // must mark what that makes stale.
  if (state >= D3DTS_WORLD && state < D3DTS_WORLD + kBlendMatrixCount) return &world[state - D3DTS_WORLD];
  ReportUnsupported("transform state", state);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Defaults.

void Device::ResetStateToDefaults() {
  view_ = projection_ = IdentityMatrix();
  world_.fill(IdentityMatrix());
  material_ = {};
  lights_ = {};
  lightEnabled_ = {};
  // The depth test's default depends on autoDepth_, so the device's own depth surface must be made
  // or dropped before this runs.
  renderStates_ = DefaultRenderStates(autoDepth_ != nullptr);
  for (DWORD stage = 0; stage < kStageCount; ++stage) stageStates_[stage] = DefaultStageStates(stage);
  // stage0Sampler_ is derived from the stage states and must be worked out again whenever they are
  // replaced as a whole.
  stage0Sampler_ = SamplingOf(stageStates_[0]);
  fvf_ = 0;
  // Only the stride and base vertex are cleared; stream0_, indices_ and textures_ hold references
  // and are left alone here.
  stride0_ = 0;
  baseVertex_ = 0;
  MarkAllGlStateStale();
}

// After GL state was changed behind the device's back (Present's pass, a reset).
void Device::MarkAllGlStateStale() {
  rasterStale_ = textureStale_ = combinerStale_ = materialStale_ = lightsStale_ = true;
  staleTransforms_ = kAllTransformParts;
  // Emptied rather than set to false: an empty value equals neither true nor false, so the next
  // draw makes the GL call whichever way it needs lighting.
  lightingOn_.reset();
  colorMaterialOn_.reset();
  // A null source matches no real vertices, so the next draw points all the arrays again.
  arrays_ = {};
}

// ---------------------------------------------------------------------------------------
// Setters and getters.

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  D3DMATRIX* slot = TransformSlot(state, view_, projection_, world_);
  if (!matrix) return D3DERR_INVALIDCALL;
  // A transform the layer does not keep is reported and accepted, so the game goes on;
  // GetTransform fails for it, having no value to give.
  if (!slot) return D3D_OK;
  // An unchanged matrix marks nothing stale, which spares the reload of matrices and lights when a
  // game sets the same one for each object.
  if (std::memcmp(slot, matrix, sizeof *matrix) == 0) return D3D_OK;
  *slot = *matrix;
  // Blend matrices past the first are read on every blended draw.
  if (state == D3DTS_VIEW || state == D3DTS_WORLD) staleTransforms_ |= kModelViewPart;
  if (state == D3DTS_PROJECTION) staleTransforms_ |= kProjectionPart;
  // GL stores light positions already taken through the view matrix, so a new view makes all of
  // them wrong.
  if (state == D3DTS_VIEW) lightsStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  D3DMATRIX* slot = TransformSlot(state, view_, projection_, world_);
  if (!matrix || !slot) return D3DERR_INVALIDCALL;
  *matrix = *slot;
  return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  D3DMATRIX* slot = TransformSlot(state, view_, projection_, world_);
  if (!matrix) return D3DERR_INVALIDCALL;
  if (!slot) return D3D_OK;
  // Vectors are rows here, so the given matrix, on the left, acts before the one already kept. The
  // product goes through SetTransform to get its comparison and stale marks.
  const D3DMATRIX product = Multiply(*matrix, *slot);
  return SetTransform(state, &product);
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
  // The sums are made in 64 bits, since X 0xFFFFFFFF with Width 2 would wrap to 1 and pass. On a
  // target 640 wide, X 600 allows a Width of 40 but not 41.
  if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
      static_cast<uint64_t>(viewport->X) + viewport->Width > target_->Desc().Width ||
      static_cast<uint64_t>(viewport->Y) + viewport->Height > target_->Desc().Height) {
    return D3DERR_INVALIDCALL;
  }
  viewport_ = *viewport;
  staleTransforms_ |= kViewportPart;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  if (std::memcmp(&material_, material, sizeof *material) == 0) return D3D_OK;
  material_ = *material;
  materialStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = material_;
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
  if (!light || index >= kLightCount) return D3DERR_INVALIDCALL;
  // A spot light is still kept and can be read back, but ApplyLightPositions leaves it switched
  // off.
  if (light->Type == D3DLIGHT_SPOT) ReportUnsupported("light type", light->Type);
  lights_[index] = *light;
  lightsStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
  if (!light || index >= kLightCount) return D3DERR_INVALIDCALL;
  *light = lights_[index];
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  if (index >= kLightCount) return D3DERR_INVALIDCALL;
  // Any nonzero BOOL counts as on, and GetLightEnable gives it back as TRUE.
  lightEnabled_[index] = enable != FALSE;
  lightsStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  if (!enable || index >= kLightCount) return D3DERR_INVALIDCALL;
  *enable = lightEnabled_[index] ? TRUE : FALSE;
  return D3D_OK;
}

bool Device::StateIsDefaultOrActs(D3DRENDERSTATETYPE state, DWORD value) const {
  return Acts(state) || value == DefaultsOf(autoDepth_ != nullptr)[state];
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= kRenderStateCount) {
    ReportUnsupported("render state", state);
    return D3D_OK;
  }
  // Tested before the equal-value return below, and only reported: the value is kept, so the
  // getter returns what the game set.
  if (!StateIsDefaultOrActs(state, value)) ReportUnsupported("render state", state);
  if (renderStates_[state] == value) return D3D_OK;
  renderStates_[state] = value;
  // Values are not checked here; the Apply functions translate them and fall back on those they do
  // not know.
  const unsigned groups = GroupsOf(state);
  if (groups & kRasterGroup) rasterStale_ = true;
  if (groups & kLightsGroup) lightsStale_ = true;
  if (groups & kMaterialGroup) materialStale_ = true;
  if (groups & kCombinerGroup) combinerStale_ = true;
  if (groups & kTransformGroup) staleTransforms_ |= kModelViewPart;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage >= kStageCount) return D3DERR_INVALIDCALL;
  if (textures_[stage] == texture) return D3D_OK;
  if (texture) texture->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = texture;
  // Only stage 0 is drawn with. Textures on later stages are held with a reference and returned by
  // GetTexture, but feed no GL state.
  if (stage == 0) textureStale_ = true;
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  if (!texture || stage >= kStageCount) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kStageCount || type >= kStageStateCount) {
    ReportUnsupported("texture stage state", type);
    return D3D_OK;
  }
  // The colour operation is what switches a stage on, so this alone tells of a game that wants
  // more than one texture; the stage's other states are kept without a word.
  if (stage > 0 && type == D3DTSS_COLOROP && value != D3DTOP_DISABLE) {
    ReportUnsupported("texture stage beyond the first", stage);
  }
  if (stageStates_[stage][type] == value) return D3D_OK;
  stageStates_[stage][type] = value;
  if (stage != 0) return D3D_OK;
  if (IsSamplerState(type)) {
    // Translated when set, not per draw, so an unknown address mode is reported here and
    // ApplyStage0Texture only has to compare GL values.
    stage0Sampler_ = SamplingOf(stageStates_[0]);
    textureStale_ = true;
  } else {
    combinerStale_ = true;
  }
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (!value || stage >= kStageCount || type >= kStageStateCount) return D3DERR_INVALIDCALL;
  *value = stageStates_[stage][type];
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Turning the kept state into GL state.

void Device::ApplyRasterStates() {
  if (!rasterStale_) return;
  rasterStale_ = false;
  const auto& rs = renderStates_;
  // The test depends on depth_ as well as on the state, so a change of depth surface must mark the
  // raster state stale too.
  if (rs[D3DRS_ZENABLE] != D3DZB_FALSE && depth_) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthFunc(Mapped(CompareFunction, "depth function", rs[D3DRS_ZFUNC], D3DCMP_LESSEQUAL));
  // GL writes no depth while its depth test is off, so D3DRS_ZENABLE at false also stops the
  // writes, as on the platform.
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  glBlendFunc(Mapped(BlendFactor, "source blend", rs[D3DRS_SRCBLEND], D3DBLEND_ONE),
              Mapped(BlendFactor, "destination blend", rs[D3DRS_DESTBLEND], D3DBLEND_ZERO));
  glBlendEquation(Mapped(BlendEquation, "blend operation", rs[D3DRS_BLENDOP], D3DBLENDOP_ADD));

  if (rs[D3DRS_ALPHATESTENABLE]) {
    glEnable(GL_ALPHA_TEST);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  // Only the low 8 bits of the reference count: 128 becomes 128 / 255, about 0.502, the same scale
  // GL gives an 8-bit alpha.
  glAlphaFunc(Mapped(CompareFunction, "alpha function", rs[D3DRS_ALPHAFUNC], D3DCMP_ALWAYS),
              (rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);

  // Rows are stored top first, so the platform's screen-space winding is GL's mirrored:
  // a triangle clockwise on screen is counter-clockwise to GL.
  switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_NONE:
      glDisable(GL_CULL_FACE);
      break;
    case D3DCULL_CW:
      glEnable(GL_CULL_FACE);
      // With GL's clockwise taken as front, the culled back faces are GL's counter-clockwise ones,
      // which are clockwise on screen. The default case below is the mirror of this.
      glFrontFace(GL_CW);
      glCullFace(GL_BACK);
      break;
    default:
      if (rs[D3DRS_CULLMODE] != D3DCULL_CCW) ReportUnsupported("cull mode", rs[D3DRS_CULLMODE]);
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(GL_BACK);
      break;
  }
  glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
  const DWORD fill = rs[D3DRS_FILLMODE];
  glPolygonMode(GL_FRONT_AND_BACK,
                fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
  const DWORD write = rs[D3DRS_COLORWRITEENABLE];
  glColorMask(write & 0x4 ? GL_TRUE : GL_FALSE, write & 0x2 ? GL_TRUE : GL_FALSE,
              write & 0x1 ? GL_TRUE : GL_FALSE, write & 0x8 ? GL_TRUE : GL_FALSE);
  if (rs[D3DRS_NORMALIZENORMALS]) {
    glEnable(GL_NORMALIZE);
  } else {
    glDisable(GL_NORMALIZE);
  }
}

void Device::ApplyStage0() {
  // The combiner goes first because it makes unit 0 active, and the texture binding acts on the
  // active unit.
  if (combinerStale_) ApplyStage0Combiner();
  if (textureStale_) ApplyStage0Texture();
}

// Binds stage 0's texture (a white texel when there is none) and gives GL the filters and
// address modes that differ from what the texture already has.
void Device::ApplyStage0Texture() {
  textureStale_ = false;
  Texture* texture = TextureOf(textures_[0]);
  glBindTexture(GL_TEXTURE_2D, texture ? texture->GlName() : whiteTexture_);
  // The white texel needs no sampler state from the stage: it has one colour wherever it is
  // sampled.
  if (!texture) return;
  const SamplerState& wanted = stage0Sampler_;
  // GL keeps filters and address modes with the texture object, so the record of what was applied
  // lives with the texture. It is a reference: the calls below update it along with GL.
  SamplerState& applied = texture->AppliedSampler();
  const auto apply = [](GLenum name, GLint value, GLint& current) {
    if (current == value) return;
    glTexParameteri(GL_TEXTURE_2D, name, value);
    current = value;
  };
  apply(GL_TEXTURE_MAG_FILTER, wanted.magFilter, applied.magFilter);
  apply(GL_TEXTURE_MIN_FILTER, wanted.minFilter, applied.minFilter);
  apply(GL_TEXTURE_WRAP_S, wanted.wrapS, applied.wrapS);
  apply(GL_TEXTURE_WRAP_T, wanted.wrapT, applied.wrapT);
}

// Unit 0's combiner; the unit is made active and texturing enabled here, the combiner
// being stale whenever anything else may have touched them.
void Device::ApplyStage0Combiner() {
  combinerStale_ = false;
  const auto& ts = stageStates_[0];
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  // The factor is 0xAARRGGBB while GL wants red first: 0x80FF0000 becomes red 1, green 0, blue 0
  // and alpha about 0.502.
  const DWORD factor = renderStates_[D3DRS_TEXTUREFACTOR];
  const GLfloat constant[4] = {((factor >> 16) & 0xFF) / 255.0f, ((factor >> 8) & 0xFF) / 255.0f,
                               (factor & 0xFF) / 255.0f, (factor >> 24) / 255.0f};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
  // On the platform a disabled colour operation ends the stage, alpha included, so the alpha
  // operation is overridden here whatever it is set to.
  const bool stageOff = ts[D3DTSS_COLOROP] == D3DTOP_DISABLE;
  ConfigureCombiner(false, ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]);
  ConfigureCombiner(true, stageOff ? D3DTOP_DISABLE : ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1],
                    ts[D3DTSS_ALPHAARG2]);
}

void Device::ApplyLighting(bool lit, bool vertexColors) {
  if (!lit) {
    // An empty lightingOn_ is not equal to false, so after MarkAllGlStateStale the disabling calls
    // are made even if lighting was off before.
    if (lightingOn_ == false) return;
    lightingOn_ = false;
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    colorMaterialOn_ = false;
    return;
  }
  if (lightingOn_ != true) glEnable(GL_LIGHTING);
  lightingOn_ = true;
  // Lights are only brought up to date for lit draws; across unlit ones lightsStale_ stays set and
  // nothing is lost.
  ApplyLightPositions();
  ApplyMaterial(vertexColors);
}

// Light positions are given in world space; GL takes them through the modelview matrix
// current when they are set, so they are set under the view matrix alone.
void Device::ApplyLightPositions() {
  if (!lightsStale_) return;
  lightsStale_ = false;
  // The view matrix loaded below replaces world times view, so the modelview is marked for
  // ApplyTransforms, which Submit calls next.
  staleTransforms_ |= kModelViewPart;
  glMatrixMode(GL_MODELVIEW);
  // The platform stores row-vector matrices by rows and GL column-vector ones by columns. The two
  // layouts hold the same 16 floats in the same order, so no transpose is needed.
  glLoadMatrixf(&view_.m[0][0]);
  const DWORD ambient = renderStates_[D3DRS_AMBIENT];
  const GLfloat sceneAmbient[4] = {((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f,
                                   (ambient & 0xFF) / 255.0f, (ambient >> 24) / 255.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, renderStates_[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
  for (int i = 0; i < kLightCount; ++i) {
    const GLenum light = GL_LIGHT0 + i;
    const D3DLIGHT8& source = lights_[i];
    // Slots that are off are disabled explicitly, since GL may still have them on from an earlier
    // draw.
    if (!lightEnabled_[i] || source.Type == D3DLIGHT_SPOT) {
      glDisable(light);
      continue;
    }
    glEnable(light);
    SetColor(light, GL_AMBIENT, source.Ambient);
    SetColor(light, GL_DIFFUSE, source.Diffuse);
    SetColor(light, GL_SPECULAR, source.Specular);
    if (source.Type == D3DLIGHT_DIRECTIONAL) {
      // The platform gives the way the light travels and GL the way towards it, hence the minus
      // signs: light shining down, (0, -1, 0), becomes (0, 1, 0, 0). The last 0 marks a light at
      // infinity, so the view only rotates it.
      const GLfloat towardLight[4] = {-source.Direction.x, -source.Direction.y, -source.Direction.z, 0};
      glLightfv(light, GL_POSITION, towardLight);
      glLightf(light, GL_CONSTANT_ATTENUATION, 1);
      glLightf(light, GL_LINEAR_ATTENUATION, 0);
      glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
    } else {
      // The last 1 makes this a point in the world, so the view also translates it. Both sides
      // fade it by 1 / (a0 + a1 d + a2 d²): with factors 1, 0 and 0.25 it has half its strength at
      // distance 2.
      const GLfloat position[4] = {source.Position.x, source.Position.y, source.Position.z, 1};
      glLightfv(light, GL_POSITION, position);
      glLightf(light, GL_CONSTANT_ATTENUATION, source.Attenuation0);
      glLightf(light, GL_LINEAR_ATTENUATION, source.Attenuation1);
      glLightf(light, GL_QUADRATIC_ATTENUATION, source.Attenuation2);
    }
    // A cutoff of 180 is GL's value for no cone, so the light shines all round.
    glLightf(light, GL_SPOT_CUTOFF, 180);
  }
}

// With vertex colours and the default colour-vertex sources, the vertex colour stands
// in for the material's diffuse colour.
// A draw blending by source alpha whose every fragment has alpha 0 (lit, the diffuse alpha
// from a material of alpha 0, kept by stage 0's alpha) and that writes no depth or stencil
// leaves every pixel as it was: source x 0 + target x 1. A fade fully clear is one.
bool Device::DrawLeavesTargetAsItIs(bool lit, bool vertexColors) const {
  const auto& rs = renderStates_;
  if (!rs[D3DRS_ALPHABLENDENABLE] || rs[D3DRS_SRCBLEND] != D3DBLEND_SRCALPHA ||
      rs[D3DRS_DESTBLEND] != D3DBLEND_INVSRCALPHA) {
    return false;
  }
  // Without a depth surface there is neither depth nor stencil to change. With one, a depth write
  // counts only while the depth test is on.
  if (depth_ && ((rs[D3DRS_ZENABLE] != D3DZB_FALSE && rs[D3DRS_ZWRITEENABLE]) || rs[D3DRS_STENCILENABLE])) return false;
  // This is the opposite of tracksVertexColor in ApplyMaterial and must stay in step with it: when
  // vertices supply the diffuse colour, their alpha may be anything and the draw cannot be
  // skipped.
  const bool diffuseFromMaterial =
      !(vertexColors && rs[D3DRS_COLORVERTEX] && rs[kDiffuseMaterialSource] == kMaterialSourceColor1);
  if (!lit || !diffuseFromMaterial || material_.Diffuse.a > 0.0f) return false;
  const auto& ts = stageStates_[0];
  // At stage 0 the current colour is the diffuse one. The comparison is with the bare argument,
  // since a complement flag would turn alpha 0 into 1.
  const auto isDiffuse = [](DWORD arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
  // Alpha is chosen as ApplyStage0Combiner does it: with the colour operation disabled, the alpha
  // operation does not count and the diffuse alpha passes through.
  switch (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE ? D3DTOP_DISABLE : ts[D3DTSS_ALPHAOP]) {
    case D3DTOP_DISABLE:
      return true;
    case D3DTOP_SELECTARG1:
      return isDiffuse(ts[D3DTSS_ALPHAARG1]);
    case D3DTOP_SELECTARG2:
      return isDiffuse(ts[D3DTSS_ALPHAARG2]);
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
      // One factor of 0 makes the product 0 whatever the texture holds, and scaling by 2 or 4
      // keeps it 0.
      return isDiffuse(ts[D3DTSS_ALPHAARG1]) || isDiffuse(ts[D3DTSS_ALPHAARG2]);
    default:
      // Other operations, an addition for one, can give alpha above 0 from a diffuse alpha of 0,
      // so those draws go ahead.
      return false;
  }
}

void Device::ApplyMaterial(bool vertexColors) {
  const bool tracksVertexColor = vertexColors && renderStates_[D3DRS_COLORVERTEX] &&
                                 renderStates_[kDiffuseMaterialSource] == kMaterialSourceColor1;
  if (!materialStale_ && colorMaterialOn_ == tracksVertexColor) return;
  materialStale_ = false;
  if (colorMaterialOn_ != tracksVertexColor) {
    if (tracksVertexColor) {
      // The tracked colour is chosen before tracking is enabled: enabling copies the current
      // colour at once, and GL's initial choice would overwrite the ambient colour as well.
      glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    } else {
      glDisable(GL_COLOR_MATERIAL);
    }
    colorMaterialOn_ = tracksVertexColor;
  }
  if (!tracksVertexColor) SetMaterialColor(GL_DIFFUSE, material_.Diffuse);
  SetMaterialColor(GL_AMBIENT, material_.Ambient);
  SetMaterialColor(GL_EMISSION, material_.Emissive);
  const D3DCOLORVALUE noSpecular = {0, 0, 0, 0};
  // GL's lighting has no switch for specular alone, so a black specular colour takes its place.
  SetMaterialColor(GL_SPECULAR, renderStates_[D3DRS_SPECULARENABLE] ? material_.Specular : noSpecular);
  // GL refuses a shininess outside 0 to 128 and would keep the old one, so a power of 200 is
  // loaded as 128.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.Power, 0.0f, 128.0f));
}

// The viewport and depth range, the projection and the modelview matrix, each loaded when
// it changed; a change of position kind loads all three.
void Device::ApplyTransforms(PositionKind position) {
  if (loadedTransforms_ != position) staleTransforms_ = kAllTransformParts;
  if (staleTransforms_ == 0) return;
  const unsigned stale = staleTransforms_;
  // All parts can be cleared at once, even where the pre-transformed branch ignores the kept
  // matrices: leaving that kind changes loadedTransforms_, and the test above then reloads
  // everything.
  staleTransforms_ = 0;
  loadedTransforms_ = position;
  if (position == PositionKind::Transformed) {
    // ScreenToClip has already placed these vertices relative to the whole target, so the kept
    // viewport and matrices must not act on them again.
    glViewport(0, 0, target_->Desc().Width, target_->Desc().Height);
    glDepthRange(0, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return;
  }
  if (stale & kViewportPart) {
    // Y goes in as it is: row 0 is the top of the image on both sides, so no target height minus Y
    // is needed.
    glViewport(viewport_.X, viewport_.Y, viewport_.Width, viewport_.Height);
    glDepthRange(viewport_.MinZ, viewport_.MaxZ);
  }
  if (stale & kProjectionPart) {
    // The fix-up stands on the right and so acts after the projection, giving y' = -y and z' = 2z
    // - w. A clip position (0, 0.5, 0.25, 1) becomes (0, -0.5, -0.5, 1), and depths 0 and 1 land
    // on -1 and 1.
    const D3DMATRIX projection = Multiply(projection_, kToGlClip);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
  }
  if (stale & kModelViewPart) {
    // Blended vertices have already been taken through the world matrices on the CPU by
    // BlendVertices, so only the view is left; multiplying by world_[0] here would apply it twice.
    const D3DMATRIX modelView = position == PositionKind::Blended ? view_ : Multiply(world_[0], view_);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&modelView.m[0][0]);
  }
}

}  // namespace d3d8
