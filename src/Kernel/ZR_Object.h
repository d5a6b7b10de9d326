// The root of every scene and interface object: an owned self-sized block, a parent that
// positions it, and its age. Derived classes grow the block to their own kind's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kernel/ZR_ObjectBlocks.h"

class CZR_ResourceServer;
struct TextureRecord;

class CZR_Object {
 public:
  // A kind-6 block at the origin with no size; the parent is not owned and may be null.
  explicit CZR_Object(CZR_Object* parent);
  virtual ~CZR_Object();
  CZR_Object(const CZR_Object&) = delete;
  CZR_Object& operator=(const CZR_Object&) = delete;

  virtual std::int32_t* GetWidth();
  virtual std::int32_t* GetHeight();
  virtual std::int32_t* GetDepth();
  // The block's angles, which path followers turn.
  float* GetPitch() { return &Block()->angles[0]; }
  float* GetYaw() { return &Block()->angles[1]; }
  float* GetRoll() { return &Block()->angles[2]; }
  // Reads the block from the resource server's block stream, opened by the caller at the
  // resource; a stored size larger than this object's block is a read failure.
  virtual void Load(CZR_ResourceServer* resources);
  // Writes the block as the 56 bytes of kind 6 to the resource server's block stream.
  virtual void Save(CZR_ResourceServer* resources);
  // Advances the age by the frame time in milliseconds.
  virtual bool Update(float ms);

  // The block position plus the parents' world positions; no rotation is applied.
  void GetWorldPosition(float out[3]) const;

  ObjectBlock* Block() const { return static_cast<ObjectBlock*>(m_pBlock); }
  std::size_t BlockCapacity() const { return m_blockCapacity; }
  CZR_Object* Parent() const { return m_pParent; }
  float Age() const { return m_age; }
  // Drawn by a game object in place of its template's texture while set; not owned.
  TextureRecord* TextureOverride() const { return m_pTextureOverride; }
  void SetTextureOverride(TextureRecord* texture) { m_pTextureOverride = texture; }

 protected:
  // Grows the block to the size of a derived kind; the new bytes are zero.
  void GrowBlock(std::size_t size);

  TextureRecord* m_pTextureOverride = nullptr;
  ParamBlock* m_pBlock;
  float m_age = 0.0f;
  CZR_Object* m_pParent;

 private:
  std::size_t m_blockCapacity;
};
