/*
 * Numbers objects from an atomic counter starting at 1, and nulls the life record's pointer on
 * destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/LifePool.h"

namespace eng {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), life_(std::allocate_shared<LifeToken>(life_pool::Allocator<LifeToken>())) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

}  // namespace eng
