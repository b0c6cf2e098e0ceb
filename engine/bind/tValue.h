// Values that game code owns and screens show or edit: typed values, texts, list selections,
// bounded integers and floats. Each is a notifier: its bound controls hear code 3 when it changes.
//
// A plain typed value and the bounded ones notify only when a setter changes what they hold; a
// text value notifies on every set; a list selection on every set of its four words. Bounded
// values keep their value inside [minimum, maximum] (the minimum wins when the two cross) and
// move it when a bound moves past it. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/bind/tNotifier.h"
#include "engine/foundation/tString.h"

class tValueBase : public tNotifier {};

template <typename T>
class tValue : public tValueBase {
 public:
  tValue() = default;
  explicit tValue(const T& value) : fValue(value) {}

  virtual void mSet(const T& value) {
    if (value == fValue) return;
    fValue = value;
    mNotify(kNotifyChanged);
  }
  const T& mGet() const { return fValue; }

 protected:
  T fValue{};
};

// A text: every set notifies, changed or not.
template <typename T>
class tValueI : public tValueBase {
 public:
  tValueI() = default;
  explicit tValueI(const T& value) : fValue(value) {}

  virtual void mSet(const T& value) {
    fValue = value;
    mNotify(kNotifyChanged);
  }
  T mGet() const { return fValue; }

 private:
  T fValue{};
};

// The selection of a list control: the selected row, the rows shown at most, the list's id and
// the list's texts (not owned).
struct tListData {
  uint32_t fSelection = 1;
  uint32_t fMaxRows = 20;
  uint32_t fListId = 0;
  const std::vector<tString>* fList = nullptr;
};

template <>
class tValue<tListData> : public tValueBase {
 public:
  virtual void mSet(uint32_t selection, uint32_t maxRows, uint32_t listId, const std::vector<tString>* list) {
    fValue = tListData{selection, maxRows, listId, list};
    mNotify(kNotifyChanged);
  }
  // Notifies code 3 only when the selection changes.
  void mSetSelection(uint32_t selection) {
    if (selection == fValue.fSelection) return;
    fValue.fSelection = selection;
    mNotify(kNotifyChanged);
  }
  // Notifies nothing.
  void mSetListId(uint32_t listId) { fValue.fListId = listId; }
  void mSetMaxRows(uint32_t maxRows) { fValue.fMaxRows = maxRows; }
  // A new entries vector: code 6.
  void mSetList(const std::vector<tString>* list) {
    fValue.fList = list;
    mNotify(kNotifyListReplaced);
  }
  // The entries vector's contents changed: code 6.
  void mListChanged() { mNotify(kNotifyListReplaced); }
  const tListData& mGet() const { return fValue; }

 private:
  tListData fValue;
};

// The list value that dialogs embed for their drop lists and spinners.
class tDropListData : public tValue<tListData> {};

// The bounds rules shared by the integer and the float forms.
template <typename T>
class tMinMax : public tValue<T> {
 public:
  tMinMax(T minimum, T maximum, T value)
      : tValue<T>(value > maximum ? (maximum < minimum ? minimum : maximum) : (value < minimum ? minimum : value)),
        fMaximum(maximum),
        fMinimum(minimum) {}

  // Lowered to the maximum, then raised to the minimum; notified only when it changed.
  void mSet(const T& value) override {
    T clamped = value;
    if (clamped > fMaximum) clamped = fMaximum;
    if (clamped < fMinimum) clamped = fMinimum;
    if (clamped == this->fValue) return;
    this->fValue = clamped;
    this->mNotify(kNotifyChanged);
  }
  virtual void mSetMaximum(T maximum) {
    if (maximum == fMaximum) return;
    fMaximum = maximum;
    if (maximum < fMinimum) mSetMinimum(maximum);
    if (this->fValue > maximum) mSet(maximum);
    this->mNotify(kNotifyChanged);
  }
  virtual void mSetMinimum(T minimum) {
    if (minimum == fMinimum) return;
    fMinimum = minimum;
    if (minimum > fMaximum) mSetMaximum(minimum);
    if (this->fValue < minimum) mSet(minimum);
    this->mNotify(kNotifyChanged);
  }
  // Ignored when minimum > maximum or neither bound changes.
  virtual void mSetRange(T minimum, T maximum) {
    if (minimum > maximum || (minimum == fMinimum && maximum == fMaximum)) return;
    fMinimum = minimum;
    fMaximum = maximum;
    if (this->fValue < minimum) mSet(minimum);
    if (this->fValue > maximum) mSet(maximum);
    this->mNotify(kNotifyChanged);
  }

  T mGetMaximum() const { return fMaximum; }
  T mGetMinimum() const { return fMinimum; }

 private:
  T fMaximum;
  T fMinimum;
};

class tMinMaxInt : public tMinMax<int32_t> {
 public:
  explicit tMinMaxInt(int32_t minimum = std::numeric_limits<int32_t>::min(),
                      int32_t maximum = std::numeric_limits<int32_t>::max(), int32_t value = 0)
      : tMinMax<int32_t>(minimum, maximum, value) {}
};

// A bounded integer with the size of the page a scroller shows.
class tSubRangeInt : public tMinMaxInt {
 public:
  using tMinMaxInt::tMinMaxInt;

  void mSetPageSize(int32_t pageSize);
  int32_t mGetPageSize() const { return fPageSize; }

 private:
  int32_t fPageSize = 0;
};

// Between 0 and 1 unless told otherwise.
class tMinMaxFloat : public tMinMax<float> {
 public:
  tMinMaxFloat() : tMinMax<float>(0.0f, 1.0f, 0.0f) {}

  // Any value, always notified.
  virtual void mSetUnclamped(float value) {
    fValue = value;
    mNotify(kNotifyChanged);
  }
  virtual void mAddToValue(float delta) { mSet(fValue + delta); }
};

// A bounded integer with the step its spinner moves it by and an id the spinner's event carries.
// Its setter stores any value: the spinner does the clamping and wrapping.
class tMinMaxIncInt : public tValueBase {
 public:
  tMinMaxIncInt(int32_t minimum, int32_t maximum, int32_t increment, int32_t value = 0, int32_t id = 0)
      : fIncrement(increment), fId(id), fMaximum(maximum), fMinimum(minimum), fValue(value) {}

  // Notifies only when the value changed.
  virtual void mSet(int32_t value) {
    if (value == fValue) return;
    fValue = value;
    mNotify(kNotifyChanged);
  }
  int32_t mGet() const { return fValue; }
  int32_t mGetIncrement() const { return fIncrement; }
  int32_t mGetId() const { return fId; }
  int32_t mGetMaximum() const { return fMaximum; }
  int32_t mGetMinimum() const { return fMinimum; }

 private:
  int32_t fIncrement;
  int32_t fId;
  int32_t fMaximum;
  int32_t fMinimum;
  int32_t fValue;
};
