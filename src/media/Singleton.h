#pragma once

#include <memory>
#include <utility>

#include "Exception.h"

template <class T> class TOwned;

// The global name of one game object: code reads it like a pointer, and only
// the object's owner (through TOwned) points it at the object while it lives.
template <class T> class TSingleton {
public:
    TSingleton() = default;
    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    // Null while no owner holds the object.
    operator T*() const { return object_; }

private:
    friend class TOwned<T>;

    T& Get() const {
        // Reaching an object nobody made is a slip of the code, not of the game.
        if (!object_) throw Exception("Assertion failure");
        return *object_;
    }

    T* object_ = nullptr;
};

// Makes one game object, owns it and points its global name at it for as long
// as it lives. An owner made while another holds the same name points the
// name back at the earlier object when it goes.
template <class T> class TOwned {
public:
    template <class... Args>
    explicit TOwned(TSingleton<T>& name, Args&&... args)
        : name_(name), object_(std::make_unique<T>(std::forward<Args>(args)...)),
          previous_(name.object_) {
        name_.object_ = object_.get();
    }
    ~TOwned() { name_.object_ = previous_; }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;

    T& operator*() const { return *object_; }
    T* operator->() const { return object_.get(); }

private:
    TSingleton<T>& name_;
    std::unique_ptr<T> object_;
    T* previous_;
};
