/*
 * Looks properties up by key: the pointer forms answer null for a missing key, while operator[]
 * asserts that it exists.
 */
#include "Utilities/PropertyList.h"

#include "Utilities/Assert.h"

namespace Vorlane {

const Property* PropertyList::getValueForKey(const std::string& key) const {
    Map::const_iterator it = mPropertyMap.find(key);
    return it == mPropertyMap.end() ? nullptr : &it->second;
}

Property* PropertyList::getValueForKey(const std::string& key) {
    Map::iterator it = mPropertyMap.find(key);
    return it == mPropertyMap.end() ? nullptr : &it->second;
}

const Property& PropertyList::operator[](const std::string& key) const {
    // Nothing is inserted for a missing key, unlike std::map's own operator[].
    VORLANE_ASSERT(mPropertyMap.find(key) != mPropertyMap.end());
    return mPropertyMap.find(key)->second;
}

}  // namespace Vorlane
