#pragma once

#include <map>
#include <string>

// The player preferences: an in-memory store of int, float and string values by key, kept
// in "<save folder>/<product name>.conf" between runs.
class PlayerPrefs {
public:
    enum ValueType { kInt = 1, kFloat = 2, kString = 3 };

    struct Value {
        int type = 0;
        std::string stringValue;
        int intValue = 0;
        float floatValue = 0.0f;
    };

    // False, storing nothing, for a key holding a NUL byte.
    bool TrySetInt(const std::string& key, int value);
    bool TrySetFloat(const std::string& key, float value);
    bool TrySetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = std::string()) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Once anything changed, every sync writes the file; until then it reads it.
    bool IsChanged() const { return m_Changed; }
    void Sync(const std::string& path);

    // The file's text for the store as it stands.
    std::string ToFileText() const;
    // Written beside the file and renamed over it, so that a crash leaves the old file or
    // the new one, never a part. False when it cannot be written.
    bool WriteFile(const std::string& path) const;
    // Adds what the file holds, replacing keys it names; false when it cannot be parsed, is
    // not a regular file of bounded size, or nests deeper than the format does.
    bool ReadFile(const std::string& path);

    // "<name>.conf": spaces and tabs trimmed from both ends, the remaining spaces, '/' and
    // ".." as '_', so that the name stays one file in the save folder.
    static std::string FileName(const std::string& productName);
    // In the TV's save folder, made when missing.
    static std::string FilePath(const std::string& productName);

    // The process's store.
    static PlayerPrefs& Get();

private:
    // False, with a logged error, for a key the file could not hold.
    bool Set(const std::string& key, const Value& value);

    std::map<std::string, Value> m_Values;
    bool m_Changed = false;
};

// Syncs the process's store with the file of the player settings' product name.
void SyncPlayerPrefs();
