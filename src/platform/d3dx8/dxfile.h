// The DirectX file interface: .X data (text, binary, and both zlib-compressed) read into a
// tree of data objects and enumerated as the platform enumerates it. This header is the
// whole contract of that interface; each call says what the game relies on.
//
// Objects are reference counted like the Direct3D ones. A data object keeps the whole file
// it came from alive, so children and references stay valid after the enumeration object is
// released. Malformed data never crashes: CreateEnumObject answers DXFILEERR_PARSEERROR (or
// a more precise DXFILEERR_ code) and hands out nothing.
#pragma once

#include <cstring>

#include "platform/d3d8/d3d8.h"


constexpr HRESULT DXFILE_OK = 0;
constexpr HRESULT DXFILEERR_BADVALUE = static_cast<HRESULT>(0x88760353u);
constexpr HRESULT DXFILEERR_NOTFOUND = static_cast<HRESULT>(0x88760357u);
constexpr HRESULT DXFILEERR_BADFILETYPE = static_cast<HRESULT>(0x8876035Du);
constexpr HRESULT DXFILEERR_BADFILEVERSION = static_cast<HRESULT>(0x8876035Eu);
constexpr HRESULT DXFILEERR_BADFILEFLOATSIZE = static_cast<HRESULT>(0x8876035Fu);
constexpr HRESULT DXFILEERR_BADFILECOMPRESSIONTYPE = static_cast<HRESULT>(0x88760360u);
constexpr HRESULT DXFILEERR_BADFILE = static_cast<HRESULT>(0x88760361u);
constexpr HRESULT DXFILEERR_PARSEERROR = static_cast<HRESULT>(0x88760362u);
constexpr HRESULT DXFILEERR_BADDATAREFERENCE = static_cast<HRESULT>(0x88760365u);
constexpr HRESULT DXFILEERR_NOMOREOBJECTS = static_cast<HRESULT>(0x88760367u);

using DXFILELOADOPTIONS = DWORD;
// Only loading from memory: the source is a DXFILELOADMEMORY.
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMMEMORY = 0x2;

struct DXFILELOADMEMORY {
  void* lpMemory;
  DWORD dSize;
};

// Interface identifiers for IDirectXFileObject::QueryInterface.
inline constexpr GUID IID_IDirectXFileObject = {0x3D82AB43, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileData = {0x3D82AB44, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileDataReference = {0x3D82AB45, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};

// The identifiers of the standard templates the game compares data objects with.
inline constexpr GUID TID_D3DRMMesh = {0x3D82AB44, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMFrame = {0x3D82AB46, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMAnimation = {0x3D82AB4F, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMAnimationSet = {0x3D82AB50, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID TID_D3DRMFrameTransformMatrix = {0xF6F23F41, 0x7686, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};
inline constexpr GUID TID_D3DRMAnimationKey = {0x10DD46A8, 0x775B, 0x11CF, {0x8F, 0x52, 0x00, 0x40, 0x33, 0x35, 0x94, 0xA3}};

// The standard .X templates as .X text: header, vectors, colours, materials, texture names,
// meshes with their normals, texture coordinates, vertex colours and material lists, frames
// and their transforms, animation keys, animations, animation sets and the skinning
// templates. D3DRM_XTEMPLATE_BYTES is its length.
extern const char D3DRM_XTEMPLATES[];
extern const DWORD D3DRM_XTEMPLATE_BYTES;

class IDirectXFileData;

// A data object or a data reference.
class IDirectXFileObject : public IUnknown {
 public:
  // S_OK and one more reference in *object when this object is of the interface asked for
  // (IID_IDirectXFileObject, IID_IDirectXFileData or IID_IDirectXFileDataReference);
  // E_NOINTERFACE and null otherwise.
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  // name null: *length becomes the name's length with its terminating zero, 0 for an
  // unnamed object. Otherwise the name is copied when *length leaves room for it and its
  // zero, else DXFILEERR_BADVALUE. A reference answers with the referenced object's name.
  virtual HRESULT GetName(char* name, DWORD* length) = 0;
  // The object's own identifier, or all zero when the file gave none.
  virtual HRESULT GetId(GUID* id) = 0;
};

class IDirectXFileData : public IDirectXFileObject {
 public:
  // member null: the whole data, members packed one after the other in their template's
  // order (WORD 2 bytes, DWORD and FLOAT 4, DOUBLE 8, CHAR and UCHAR 1, strings as a
  // pointer to a zero-terminated text). Otherwise that top-level member's part;
  // DXFILEERR_NOTFOUND for a name the template lacks. The data stays the object's.
  virtual HRESULT GetData(const char* member, DWORD* size, void** data) = 0;
  // The template's identifier, kept as long as the object lives.
  virtual HRESULT GetType(const GUID** type) = 0;
  // The children one by one, data objects and references in file order, each with one
  // reference for the caller; DXFILEERR_NOMOREOBJECTS after the last.
  virtual HRESULT GetNextObject(IDirectXFileObject** child) = 0;
};

class IDirectXFileDataReference : public IDirectXFileObject {
 public:
  // The data object of the referenced name (the first of that name anywhere in the file);
  // DXFILEERR_BADDATAREFERENCE when none has it.
  virtual HRESULT Resolve(IDirectXFileData** data) = 0;
};

class IDirectXFileEnumObject : public IUnknown {
 public:
  // The file's top-level data objects in order; DXFILEERR_NOMOREOBJECTS after the last.
  virtual HRESULT GetNextDataObject(IDirectXFileData** data) = 0;
};

class IDirectXFile : public IUnknown {
 public:
  // Reads .X data that holds templates (text or binary, compressed or not) and keeps them
  // for later enumerations. A template of a name already known keeps its first form.
  virtual HRESULT RegisterTemplates(void* data, DWORD size) = 0;
  // Parses the whole .X data at once (DXFILELOAD_FROMMEMORY only; the memory may be freed
  // afterwards). Templates in the data are known to that enumeration only.
  virtual HRESULT CreateEnumObject(void* source, DXFILELOADOPTIONS options,
                                   IDirectXFileEnumObject** enumObject) = 0;
};

HRESULT DirectXFileCreate(IDirectXFile** file);
