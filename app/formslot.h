// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <utility>

#include "forms/form.h"
#include "windows/windowhost.h"

namespace app {

// The one place a window of type F lives: not loaded, loaded and hidden,
// or shown. Unloading hides it at once and destroys it once the running
// handler has returned; the next load builds it from its design values.
template <class F>
class FormSlot {
public:
    explicit FormSlot(windows::WindowHost &program) : m_program(program) {}
    FormSlot(const FormSlot &) = delete;
    FormSlot &operator=(const FormSlot &) = delete;

    bool isLoaded() const { return m_form != nullptr; }
    F *get() const { return m_form; }

    F &load()
    {
        if (!m_form) {
            m_form = new F(m_program);
            m_form->loadForm();
        }
        return *m_form;
    }

    F &show()
    {
        F &form = load();
        form.showForm();
        return form;
    }

    void unload()
    {
        if (F *form = std::exchange(m_form, nullptr))
            form->unloadForm();
    }

    // The window unloaded itself.
    void forget(const forms::Form &form)
    {
        if (m_form == &form)
            m_form = nullptr;
    }

private:
    windows::WindowHost &m_program;
    F *m_form = nullptr;
};

} // namespace app
