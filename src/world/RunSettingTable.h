#pragma once
// The run's settings by name. A setting read every frame keeps where its value
// lives (`RunSettingSlot`, world/RunSettingSlots.h) instead of looking its name
// up each time; the table counts the changes that can move or drop a value (a
// new run or a load assigning the table, a clear, an erase), so such a place is
// found again after one. Writing a name already there changes the value in
// place, and adding a name moves no other value: neither needs counting.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "world/RunSettingValue.h"

class RunSettingTable : public std::map<std::string, RunSettingValue> {
 public:
  using Base = std::map<std::string, RunSettingValue>;
  using Base::Base;
  RunSettingTable() = default;
  RunSettingTable(const RunSettingTable&) = default;
  RunSettingTable& operator=(const RunSettingTable& o) { return Assigned(Base::operator=(o)); }
  RunSettingTable& operator=(const Base& o) { return Assigned(Base::operator=(o)); }
  RunSettingTable& operator=(Base&& o) { return Assigned(Base::operator=(std::move(o))); }
  RunSettingTable& operator=(std::initializer_list<value_type> l) { return Assigned(Base::operator=(l)); }
  void clear() {
    Base::clear();
    ++changes_;
  }
  size_type erase(const std::string& name) {
    ++changes_;
    return Base::erase(name);
  }
  iterator erase(const_iterator at) {
    ++changes_;
    return Base::erase(at);
  }
  // Moves on whenever a value may have moved or gone.
  uint64_t changes() const { return changes_; }

 private:
  RunSettingTable& Assigned(Base&) {
    ++changes_;
    return *this;
  }
  uint64_t changes_ = 1;
};
