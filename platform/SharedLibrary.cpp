/*
 * Holds at most one dlopen handle: Open drops the earlier one before loading, and the destructor
 * closes the last, so pointers got from Symbol must not be used after either, or after Close.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::string& nameOrPath) {
    Close();
    m_handle = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* e = dlerror();
        m_error = e ? e : "cannot load " + nameOrPath;
        return false;
    }
    m_error.clear();
    return true;
}

void* SharedLibrary::Symbol(const char* name) const {
    if (!m_handle) return nullptr;
    dlerror();
    return dlsym(m_handle, name);
}

void SharedLibrary::Close() {
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
}

}  // namespace platform
