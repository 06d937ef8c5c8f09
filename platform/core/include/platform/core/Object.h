#pragma once
// Identity and weak handles of everything that lives in a scene.
//
// Every GameObject and Component is an Object with a slot in the object table (the ObjectDB). A slot keeps a
// generation count that changes when its object dies, so an ObjectId taken earlier never finds a later object
// that reuses the slot. Ref<T> is the weak handle built on that: it reads as none once its object is gone,
// whoever destroyed it. Scene objects are owned uniquely (the engine owns objects, objects own components);
// nothing here counts references. Raw pointers obtained through a Ref are valid for the current call only.
//
// All of this is main-thread only.

#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

// Slot index plus generation. Generation 0 is never used by a live object: a default ObjectId is none.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNone() const { return generation == 0; }
    uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    bool operator==(const ObjectId&) const = default;
};

class Object;

// The table of live objects. Slots are reused; their generation tells old handles apart.
class ObjectDB {
public:
    // The live object with this id, or nullptr.
    static Object* Find(ObjectId id);
    static int LiveCount();

private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
};

// Base of GameObject and Component: an identity in the ObjectDB for as long as the object exists.
// Copying an Object (as Instantiate does through component copy constructors) gives the copy its own
// identity.
class Object {
public:
    Object() : mId(ObjectDB::Register(this)) {}
    Object(const Object&) : mId(ObjectDB::Register(this)) {}
    Object& operator=(const Object&) { return *this; }  // identity is never assigned
    virtual ~Object() { ObjectDB::Unregister(mId); }

    ObjectId id() const { return mId; }

private:
    ObjectId mId;
};

namespace detail {

class RefBase;

// While Instantiate copies a hierarchy, every Ref that is copied, moved or assigned records its address
// here, and forgets it when it is destroyed; after the copy, the Refs still recorded (members of the new
// components, elements of their vectors and arrays...) are redirected to the copies of what they point at.
class CloneRecorder {
public:
    virtual void Record(RefBase* ref) = 0;
    virtual void Forget(RefBase* ref) = 0;

protected:
    ~CloneRecorder() = default;
};

// The recorder of the copy in progress on this thread, or nullptr.
extern thread_local CloneRecorder* gCloneRecorder;

class RefBase {
public:
    ObjectId id() const { return mId; }

protected:
    RefBase() = default;
    explicit RefBase(ObjectId id) : mId(id) {}
    RefBase(const RefBase& other) : mId(other.mId) {
        if (gCloneRecorder) [[unlikely]] {
            gCloneRecorder->Record(this);
        }
    }
    RefBase& operator=(const RefBase& other) {
        mId = other.mId;
        if (gCloneRecorder) [[unlikely]] {
            gCloneRecorder->Record(this);
        }
        return *this;
    }
    ~RefBase() {
        if (gCloneRecorder) [[unlikely]] {
            gCloneRecorder->Forget(this);
        }
    }

    ObjectId mId;

private:
    friend struct RefRemapper;  // Instantiate's redirection pass
};

// Used by Instantiate's remap pass only.
struct RefRemapper {
    static ObjectId Get(const RefBase& ref) { return ref.mId; }
    static void Set(RefBase& ref, ObjectId id) { ref.mId = id; }
};

}  // namespace detail

// A weak handle to an Object of type T (GameObject, Transform, or any Component type).
//
//   Ref<Hammer> hammer = GetComponent<Hammer>();
//   if (hammer) hammer->Hit(point);        // false once the hammer's object was destroyed
//
// Converts implicitly from T*, T&, and from Ref<U> where U derives from T; As<U>() converts down (none when
// the object is not a U). Two Refs are equal when they name the same object (two handles of objects that
// are both gone compare unequal unless they named the same one). Comparing with nullptr asks "is it gone".
template <class T>
class Ref : public detail::RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(U* object) : RefBase(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(U& object) : RefBase(static_cast<const Object&>(object).id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other.id()) {
        if (detail::gCloneRecorder) [[unlikely]] {
            detail::gCloneRecorder->Record(this);
        }
    }
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;

    // The object, or nullptr when it is gone. Valid for the current call only: do not keep it.
    T* Get() const { return static_cast<T*>(ObjectDB::Find(mId)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The same object seen as U, or none when it is not a U (or is gone).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() { mId = {}; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return mId == other.id();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* object) const { return Get() == object; }
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>()(r.id().Packed());
    }
};
