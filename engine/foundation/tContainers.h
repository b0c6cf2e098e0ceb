// The engine's own small containers, which the file system keeps its handle registries in.
//
//   tQueue<T>              first-in first-out list of owned copies
//   tQueueList<T>          append-only list of handles walked with a cursor (iteration states)
//   tCountMap<K,V,C>       list of reference-counted key and value pairs, found pairs move to
//                          the front
//   tValueCountMap<K,V,C>  256 tCountMap buckets hashed on the low byte of the key's id, also
//                          searchable by value
//
// Keys provide `uint32_t mKeyId() const`; two keys are equal when their ids are. Misuse is a
// broken rule (J8_ASSERT, with its constant text); the container is then unchanged.
// Not safe for concurrent use. C is accepted for the instances' sake and not used.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/foundation/tJ8EngineErr.h"

// Singly linked nodes, with fTail kept so that appending needs no walk. Copying duplicates the
// values, while moving hands over the nodes and leaves the source empty.
template <class T>
class tQueue {
 public:
  // The node owns a heap copy of the value. Copying a node is forbidden because both would delete
  // the same fValue.
  struct tQueueObj {
    explicit tQueueObj(const T& value) : fValue(new T(value)) {}
    virtual ~tQueueObj() { delete fValue; }
    tQueueObj(const tQueueObj&) = delete;
    tQueueObj& operator=(const tQueueObj&) = delete;
    T* fValue;
    tQueueObj* fNext = nullptr;
  };

  tQueue() = default;
  tQueue(const tQueue& other) { mAppendAll(other); }
  tQueue(tQueue&& other) noexcept : fHead(other.fHead), fTail(other.fTail) { other.fHead = other.fTail = nullptr; }
  tQueue& operator=(const tQueue& other) {
    // Without this test, assigning a queue to itself would clear the nodes it is about to copy.
    if (this != &other) {
      mClear();
      mAppendAll(other);
    }
    return *this;
  }
  tQueue& operator=(tQueue&& other) noexcept {
    if (this != &other) {
      mClear();
      // After mClear both pointers are null, so the swap also leaves the source as a valid empty
      // queue.
      std::swap(fHead, other.fHead);
      std::swap(fTail, other.fTail);
    }
    return *this;
  }
  virtual ~tQueue() { mClear(); }

  void mAppend(const T& value) {
    tQueueObj* node = new tQueueObj(value);
    if (fHead == nullptr) {
      fHead = fTail = node;
    } else {
      fTail->fNext = node;
      fTail = node;
    }
  }
  // Called only on a non-empty queue.
  void mPop() {
    tQueueObj* node = fHead;
    fHead = node->fNext;
    // Popping the last node must reset the tail too, or it would point at the deleted node.
    if (fHead == nullptr) fTail = nullptr;
    delete node;
  }
  bool mIsEmpty() const { return fHead == nullptr; }
  // Readers walk from the head along fNext and read each node's value in place.
  const tQueueObj* mHead() const { return fHead; }
  tQueueObj* mHead() { return fHead; }

 private:
  void mClear() {
    while (fHead != nullptr) mPop();
  }
  void mAppendAll(const tQueue& other) {
    for (const tQueueObj* node = other.fHead; node != nullptr; node = node->fNext) mAppend(*node->fValue);
  }

  tQueueObj* fHead = nullptr;
  tQueueObj* fTail = nullptr;
};

// T is a file-system handle: default-constructed it is the invalid handle, and == compares ids.
// Move-only, so two lists never share their nodes.
template <class T>
class tQueueList {
 public:
  struct tQueueListObj {
    explicit tQueueListObj(const T& value) : fValue(new T(value)) {}
    virtual ~tQueueListObj() { delete fValue; }
    tQueueListObj(const tQueueListObj&) = delete;
    tQueueListObj& operator=(const tQueueListObj&) = delete;
    T* fValue;
    tQueueListObj* fNext = nullptr;
  };

  tQueueList() = default;
  tQueueList(const tQueueList&) = delete;
  tQueueList& operator=(const tQueueList&) = delete;
  tQueueList(tQueueList&& other) noexcept { mTake(other); }
  tQueueList& operator=(tQueueList&& other) noexcept {
    if (this != &other) {
      mClear();
      mTake(other);
    }
    return *this;
  }
  virtual ~tQueueList() { mClear(); }

  // The cursor is left alone, so a handle appended during a walk is still reached by it.
  void mAppend(const T& value) {
    tQueueListObj* node = new tQueueListObj(value);
    if (fHead == nullptr) {
      fHead = fTail = node;
    } else {
      fTail->fNext = node;
      fTail = node;
    }
  }
  // Puts the cursor on the head for the walk that follows. An empty list answers the invalid
  // handle, the same as the end marker.
  T mGetFirst() {
    if (fHead == nullptr) return T();
    fCursor = fHead;
    return *fHead->fValue;
  }
  // The handle after `current`; the invalid end marker after the last one.
  T mGetNext(const T& current) {
    // The cursor remembers the node answered last, so a walk in order needs no search. It also
    // gets past duplicates: in A, A, B the second call with A finds the cursor on the second node
    // and answers B. A value that is not at the cursor is searched from the head, where the first
    // match counts.
    tQueueListObj* node = fCursor;
    if (node == nullptr || !(*node->fValue == current)) {
      node = fHead;
      while (node != nullptr && !(*node->fValue == current)) node = node->fNext;
      J8_ASSERT(node != nullptr, "Unable to find the requested object");
    }
    // The cursor stays on the last node, so asking again with the same handle gives the end marker
    // again.
    if (node->fNext == nullptr) return fEndMarker;
    fCursor = node->fNext;
    return *fCursor->fValue;
  }
  bool mIsEmpty() const { return fHead == nullptr; }

 private:
  void mClear() {
    while (fHead != nullptr) {
      tQueueListObj* node = fHead;
      fHead = node->fNext;
      delete node;
    }
    fTail = fCursor = nullptr;
  }
  // Overwrites the pointers without freeing anything, so this list must be empty: it is called
  // from the move constructor and after mClear. The cursor comes along, and a walk can continue in
  // the new list.
  void mTake(tQueueList& other) {
    fHead = other.fHead;
    fTail = other.fTail;
    fCursor = other.fCursor;
    other.fHead = other.fTail = other.fCursor = nullptr;
  }

  tQueueListObj* fHead = nullptr;
  tQueueListObj* fTail = nullptr;
  tQueueListObj* fCursor = nullptr;
  T fEndMarker;
};

// One list of pairs, each with its own reference count. Inserting through operator[] gives the
// first reference, and finding the key again that way does not add one. mRelease takes references
// back and deletes the pair at 0. Pairs are relinked but never moved in memory, so a reference to
// a value stays good until its pair is deleted.
template <class K, class V, class C>
class tCountMap {
 public:
  struct tMapPair {
    tMapPair(const K& key, V&& value) : fKey(key), fValue(std::move(value)) {}
    virtual ~tMapPair() = default;
    tMapPair(const tMapPair&) = delete;
    tMapPair& operator=(const tMapPair&) = delete;
    K fKey;
    V fValue;
    uint32_t fCount = 1;
    tMapPair* fNext = nullptr;
  };

  tCountMap() = default;
  tCountMap(const tCountMap&) = delete;
  tCountMap& operator=(const tCountMap&) = delete;
  virtual ~tCountMap() {
    while (fHead != nullptr) {
      tMapPair* pair = fHead;
      fHead = pair->fNext;
      delete pair;
    }
    fTail = nullptr;
  }

  // Unlike operator[], this neither inserts a missing key nor changes the order.
  tMapPair* mFind(const K& key) const {
    for (tMapPair* pair = fHead; pair != nullptr; pair = pair->fNext) {
      if (pair->fKey.mKeyId() == key.mKeyId()) return pair;
    }
    return nullptr;
  }
  uint32_t mGetCount(const K& key) const {
    const tMapPair* pair = mFind(key);
    return pair == nullptr ? 0 : pair->fCount;
  }
  // The value of the key, moved to the front; a missing key is inserted with count 1.
  V& operator[](const K& key) {
    tMapPair* previous = nullptr;
    for (tMapPair* pair = fHead; pair != nullptr; previous = pair, pair = pair->fNext) {
      if (pair->fKey.mKeyId() != key.mKeyId()) continue;
      // Moves the pair to the front: from A, B, C a lookup of C gives C, A, B and makes B the
      // tail. A pair already in front needs no change. Since this relinks the bucket, a lookup
      // during an iteration can change which pairs the iterator still meets.
      if (previous != nullptr) {
        previous->fNext = pair->fNext;
        if (fTail == pair) fTail = previous;
        pair->fNext = fHead;
        fHead = pair;
      }
      return pair->fValue;
    }
    // V() is only a placeholder; the caller stores the real value through the returned reference.
    tMapPair* pair = new tMapPair(key, V());
    pair->fNext = fHead;
    fHead = pair;
    if (fTail == nullptr) fTail = pair;
    return pair->fValue;
  }
  void mRelease(const K& key) {
    tMapPair* previous = nullptr;
    tMapPair* pair = fHead;
    while (pair != nullptr && pair->fKey.mKeyId() != key.mKeyId()) {
      previous = pair;
      pair = pair->fNext;
    }
    J8_ASSERT(pair != nullptr, "Couldn't find the object to delete");
    // With a count of 2 the first release leaves 1 and keeps the pair; the second reaches 0 and
    // unlinks it.
    if (--pair->fCount != 0) return;
    if (previous == nullptr) {
      fHead = pair->fNext;
    } else {
      previous->fNext = pair->fNext;
    }
    // If the last pair goes, its predecessor becomes the tail, or null when it was the sole pair.
    if (fTail == pair) fTail = previous;
    if (fHead == nullptr) fTail = nullptr;
    delete pair;
  }

  tMapPair* mHead() const { return fHead; }
  tMapPair* mTail() const { return fTail; }

 private:
  tMapPair* fHead = nullptr;
  tMapPair* fTail = nullptr;
};

// Spreads the keys over the buckets so that a lookup by key searches one short list. A value has
// no hash, so the searches by value walk the buckets in order and stop at the first match.
template <class K, class V, class C = int>
class tValueCountMap {
 public:
  using tBucket = tCountMap<K, V, C>;
  using tMapPair = typename tBucket::tMapPair;
  static constexpr uint32_t kBucketCount = 256;

  // A position is the bucket array, a bucket index and a pair. The end position has index 256 and
  // no pair, so dereferencing it fails the first assertion.
  class iterator {
   public:
    iterator() = default;
    iterator(tBucket* map, uint32_t bucket, tMapPair* pair) : fMap(map), fBucket(bucket), fPair(pair) {}

    tMapPair& operator*() const {
      J8_ASSERT(fMap != nullptr && fBucket < kBucketCount, "Dereference of uninitialized or invalid iterator");
      J8_ASSERT(fPair != nullptr, "Access to uninitialized iterator");
      return *fPair;
    }
    tMapPair* operator->() const { return &**this; }
    iterator operator++(int) {
      J8_ASSERT(fMap != nullptr && fBucket < kBucketCount, "Access to uninitialized or invalid iterator");
      J8_ASSERT(fPair != nullptr, "Access to uninitialized iterator");
      const iterator previous = *this;
      // Follows the bucket's list, then skips empty buckets. From the last pair of bucket 3, with
      // bucket 10 the next one in use, the index becomes 10; with none left it reaches 256 and the
      // iterator equals end().
      fPair = fPair->fNext;
      while (fPair == nullptr && ++fBucket < kBucketCount) fPair = fMap[fBucket].mHead();
      if (fPair == nullptr) fBucket = kBucketCount;
      return previous;
    }
    bool operator!=(const iterator& other) const {
      return fMap != other.fMap || fBucket != other.fBucket || fPair != other.fPair;
    }
    bool operator==(const iterator& other) const { return !(*this != other); }

   private:
    tBucket* fMap = nullptr;
    uint32_t fBucket = 0;
    tMapPair* fPair = nullptr;
  };

  tValueCountMap() = default;
  tValueCountMap(const tValueCountMap&) = delete;
  tValueCountMap& operator=(const tValueCountMap&) = delete;
  virtual ~tValueCountMap() = default;

  // Id 0x1234 goes to bucket 0x34, which is 52. Ids that differ by a multiple of 256 share a
  // bucket and are told apart there by the full id.
  static uint32_t mBucketOf(const K& key) { return key.mKeyId() & 0xFF; }

  uint32_t mGetCount(const K& key) const { return fBuckets[mBucketOf(key)].mGetCount(key); }
  V& operator[](const K& key) { return fBuckets[mBucketOf(key)][key]; }
  void mRelease(const K& key) { fBuckets[mBucketOf(key)].mRelease(key); }

  // Answers 0 when no pair holds the value, and does not change the count.
  uint32_t mCountOfValue(const V& value) {
    for (iterator it = begin(); it != end(); it++) {
      if ((*it).fValue == value) return (*it).fCount;
    }
    return 0;
  }
  // Adds a reference to the first pair holding the value, to be given back through mRelease with
  // the returned key. That key lives inside the pair, so the reference ends when the pair is
  // deleted.
  const K& mAddRefValue(const V& value) {
    for (iterator it = begin(); it != end(); it++) {
      tMapPair& pair = *it;
      if (pair.fValue == value) {
        ++pair.fCount;
        return pair.fKey;
      }
    }
    J8_UNREACHABLE("cannot dereference a non-existant item.");
  }

  // An empty map answers end(), so a loop over it does not run.
  iterator begin() {
    for (uint32_t bucket = 0; bucket < kBucketCount; ++bucket) {
      if (fBuckets[bucket].mHead() != nullptr) return iterator(fBuckets, bucket, fBuckets[bucket].mHead());
    }
    return end();
  }
  iterator end() { return iterator(fBuckets, kBucketCount, nullptr); }

  // The index is not checked and must be below kBucketCount.
  const tBucket& mBucket(uint32_t index) const { return fBuckets[index]; }

 private:
  tBucket fBuckets[kBucketCount];
};
