#pragma once
// Fixed-capacity array with a count, reused by clearing. When full, Add either refuses the item
// or doubles the capacity, as each call chooses; it allocates only when it grows.

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace ZuvoEngine {

template <class T>
class CNonAllocArrayBase {
 public:
  virtual ~CNonAllocArrayBase() = default;

  // Stores the item after the last one. A full array without `pResize` logs and refuses it
  // (false); with `pResize` it logs, doubles its capacity (keeping the items) and stores it.
  bool Add(const T& pItem, bool pResize) {
    if (count >= maxLenght) {
      if (!pResize) {
        platform::Log::Info("Nedostatek místa v poli - objekt bude discártnut");
        return false;
      }
      platform::Log::Info("Přeteklo pole - musí se resizovat");
      // An array made with no room still grows.
      maxLenght = maxLenght > 0 ? maxLenght * 2 : 1;
      array.resize(static_cast<std::size_t>(maxLenght));
    }
    array[static_cast<std::size_t>(count)] = pItem;
    ++count;
    return true;
  }

  // Element at `pIndex` within the capacity; the count is not checked. An index outside the
  // capacity throws std::out_of_range.
  T& Item(int pIndex) { return array.at(Slot(pIndex)); }
  const T& Item(int pIndex) const { return array.at(Slot(pIndex)); }
  T& operator[](int pIndex) { return Item(pIndex); }
  const T& operator[](int pIndex) const { return Item(pIndex); }

  int Count() const { return count; }
  int MaxLenght() const { return maxLenght; }

  // Forgets the items (they are not erased); the capacity stays.
  void Clear() {
    count = 0;
    indexOffset = 0;
  }

 protected:
  explicit CNonAllocArrayBase(int pSize) {
    if (pSize < 0) {
      platform::Log::Error("Fixed-capacity array asked for a negative size ({}); made empty", pSize);
      pSize = 0;
    }
    array.resize(static_cast<std::size_t>(pSize));
    maxLenght = pSize;
  }
  CNonAllocArrayBase(const CNonAllocArrayBase&) = default;
  CNonAllocArrayBase& operator=(const CNonAllocArrayBase&) = default;
  CNonAllocArrayBase(CNonAllocArrayBase&&) = default;
  CNonAllocArrayBase& operator=(CNonAllocArrayBase&&) = default;

  std::vector<T> array;
  int count = 0;
  int maxLenght = 0;
  int indexOffset = 0;

 private:
  std::size_t Slot(int pIndex) const {
    const long long slot = static_cast<long long>(pIndex) + indexOffset;
    if (slot < 0) throw std::out_of_range("fixed-capacity array index below zero");
    return static_cast<std::size_t>(slot);
  }
};

// The array for value types.
template <class T>
class CStructNonAllocArray final : public CNonAllocArrayBase<T> {
 public:
  explicit CStructNonAllocArray(int pSize) : CNonAllocArrayBase<T>(pSize) {}
};

}  // namespace ZuvoEngine
