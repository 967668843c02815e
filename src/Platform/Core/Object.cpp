#include "Platform/Core/Object.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform {
namespace {

struct Slot {
    const Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
    ObjectId parent;
};

// Index 0 is "no object" and ends the free list. The table outlives every run, so a handle left over from one run can
// never come to mean an object of the next.
constinit std::vector<Slot> slots;
constinit const Slot* slotData = nullptr; // `IsAlive` is the hottest call of the engine, also in unoptimised builds.
constinit std::uint32_t firstFree = 0;

PerRun<Lifetime> runLifetime;

} // namespace

bool ObjectId::IsAlive() const {
    if (index == 0)
        return false;
    const Slot& slot = slotData[index];
    return slot.generation == generation && (slot.parent.index == 0 || slot.parent.IsAlive());
}

Object::Object(ObjectId parent) {
    if (firstFree == 0) {
        slots.resize(std::max<std::size_t>(slots.size() + 1, 2));
        slotData = slots.data();
        firstFree = static_cast<std::uint32_t>(slots.size() - 1);
    }
    Slot& slot = slots[firstFree];
    _id = {firstFree, slot.generation};
    firstFree = slot.nextFree;
    slot.object = this;
    slot.parent = parent;
}

Object::~Object() {
    Expire();
    slots[_id.index].nextFree = firstFree;
    firstFree = _id.index;
}

void Object::Expire() {
    ++slots[_id.index].generation;
}

void Object::Renew() {
    _id.generation = ++slots[_id.index].generation;
}

std::string Object::DebugName() const {
    return TypeName(typeid(*this));
}

Owner Owner::Run() {
    return *runLifetime;
}

std::string Owner::DebugName() const {
    return IsAlive() ? slots[_id.index].object->DebugName() : std::string();
}

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    const std::string name = full ? full.get() : type.name();
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void ThrowEmptyRef(const std::type_info& pointerType) {
    std::string name = TypeName(pointerType);
    name.pop_back();
    throw Error("Used an empty Ref<{}>", name);
}

} // namespace Platform
