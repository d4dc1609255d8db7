#pragma once

#include "Utilities/Property.h"

#include <map>
#include <string>

namespace Vorlane {

// Named properties in byte-wise name order.
class PropertyList {
public:
    typedef std::map<std::string, Property> Map;
    typedef Map::const_iterator const_iterator;

    bool keyExists(const std::string& key) const { return mPropertyMap.find(key) != mPropertyMap.end(); }
    void setValueForKey(const std::string& key, const Property& value) { mPropertyMap[key] = value; }
    const Property* getValueForKey(const std::string& key) const;
    Property* getValueForKey(const std::string& key);
    void removeValueForKey(const std::string& key) { mPropertyMap.erase(key); }

    // Inserts an empty string property when the name is absent.
    Property& operator[](const std::string& key) { return mPropertyMap[key]; }
    // The name must exist.
    const Property& operator[](const std::string& key) const;

    const_iterator begin() const { return mPropertyMap.begin(); }
    const_iterator end() const { return mPropertyMap.end(); }
    size_t size() const { return mPropertyMap.size(); }

private:
    Map mPropertyMap;
};

}  // namespace Vorlane
