#pragma once

#include <map>

namespace Vorlane {
namespace Utilities {

// Fills a std::map from one chained expression: create_map<K, V>(k1, v1)(k2, v2).
template <typename K, typename V>
class create_map {
public:
    create_map(const K& key, const V& value) { mMap[key] = value; }

    create_map& operator()(const K& key, const V& value) {
        mMap[key] = value;
        return *this;
    }

    operator std::map<K, V>() const { return mMap; }

private:
    std::map<K, V> mMap;
};

namespace noncopyable_ {

// Deriving from it marks a class as not copyable.
class noncopyable {
protected:
    noncopyable() {}
    ~noncopyable() {}

private:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};

}  // namespace noncopyable_

typedef noncopyable_::noncopyable noncopyable;

}  // namespace Utilities
}  // namespace Vorlane
