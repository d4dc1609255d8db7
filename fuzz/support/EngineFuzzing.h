#pragma once

#include "IO/FileManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Callback.h"
#include "Utilities/Logger.h"
#include "koraopenapi/KoraJournal.h"

#include <libxml/xmlerror.h>

#include <initializer_list>
#include <string>

// Helpers for the fuzz programs of the engine's and the game's readers.
namespace EngineFuzzing {

// The readers log every fault they meet; the fuzzer wants none of it on its output.
inline void silenceLogs() { Vorlane::Logger::setSink(Vorlane::Logger::Sink()); }

// A fresh file manager reading from these folders, the first one first.
inline Vorlane::FileManager* freshFileManager(std::initializer_list<std::string> folders) {
    delete Vorlane::FileManager::getInstancePtr();
    Vorlane::FileManager* manager = Vorlane::FileManager::getInstancePtr();
    unsigned int priority = 1;
    for (const std::string& folder : folders) {
        manager->addBasePath(folder, priority++);
    }
    return manager;
}

// A read callback that only frees the buffer, as a receiver must.
inline void freeReadBuffer(void* parameters) {
    delete[] static_cast<Vorlane::FileManager::ReadFileCallbackParameters*>(parameters)->buffer;
}
inline Vorlane::CallbackPtr freeingCallback() { return Vorlane::CallbackPtr(new Vorlane::Callback(&freeReadBuffer)); }

// What the reads left in the managers' diagnostics: a count per new file name and the XML
// parser's copy of its last error, so that an input that erred or read a new name still
// ends with the blocks it began with.
inline void forgetReadDiagnostics() {
    Vorlane::FileManager::getInstancePtr()->clearReadCounts();
    xmlResetLastError();
}

// What an input leaves behind only because it ran: the TV stand-in's record of every call
// and the sound manager's list of the sounds played by path (a copy of each file per play).
// Dropped after each input, so that an input frees what it allocates and the fuzzer's leak
// check, which a growing heap sets off after every input, stays quiet.
inline void forgetInputRecords() {
    forgetReadDiagnostics();
    KoraJournal::clear();
    if (Vorlane::SoundManager::hasInstance()) {
        Vorlane::SoundManager::getInstancePtr()->unloadAllSounds();
    }
}

inline Vorlane::CallbackPtr ignoringCallback() { return Vorlane::CallbackPtr(new Vorlane::Callback()); }

}  // namespace EngineFuzzing
