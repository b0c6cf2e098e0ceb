// tSpriteRef: one reference on a cast sprite, taken by id or name and given back when replaced
// or destroyed. The play objects hold their pictures through it; a missing or damaged sprite
// leaves it empty (reported once by the cast), never thrown at a caller that draws.
#pragma once

#include <cstdint>

#include "engine/foundation/tString.h"

struct tImageHeader;

class tSpriteRef {
 public:
  tSpriteRef() = default;
  ~tSpriteRef() { mReset(); }
  tSpriteRef(const tSpriteRef&) = delete;
  tSpriteRef& operator=(const tSpriteRef&) = delete;

  // Takes the sprite of that id (0: none); the same id again changes nothing. True when the
  // sprite is held.
  bool mTake(uint32_t id);
  // The same by the cast name; an unknown name holds nothing.
  bool mTakeNamed(const tString& name);
  void mReset();

  uint32_t mId() const { return fId; }
  const tImageHeader* mImage() const { return fImage; }

 private:
  uint32_t fId = 0;
  const tImageHeader* fImage = nullptr;
};

// The cast id of a name, 0 when the cast lacks it (or no cast is loaded).
uint32_t gCastIdOf(const tString& name);
