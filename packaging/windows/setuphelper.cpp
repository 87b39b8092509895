// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/windows/runningcopy.h"

#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

#include <tlhelp32.h>

// What the installer and uninstaller cannot do in their own script: NSIS
// strings hold 1,024 characters, and a user's PATH is often longer (up to
// 32,767), so it is read, changed and written here whole; and a running
// copy of the program is found by the mutex it holds, and closed.
//
//   setuphelper path-add FOLDER            0 appended, 1 the value created,
//                                          2 there already, 3 left as it was
//   setuphelper path-remove FOLDER [delete-empty]
//                                          0 done, 3 left as it was
//   setuphelper path-save FILE / path-restore FILE
//                                          0 done, 3 not
//   setuphelper running FOLDER             0 none, 1 a copy runs
//   setuphelper close FOLDER               0 none runs (any closed), 1 one still runs
//
// The exit status is the answer, for NSIS's ExecWait.
namespace {

enum PathStatus { Appended = 0, Created = 1, Present = 2, LeftAsItWas = 3 };

const wchar_t *const environmentKey = L"Environment";
const wchar_t *const pathValue = L"Path";
// The longest environment variable Windows passes to a program.
const std::size_t longestPath = 32767;

struct RegistryValue {
    bool present = false;
    DWORD type = REG_EXPAND_SZ;
    std::wstring text;
};

class Key {
public:
    Key()
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, environmentKey, 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_key,
                            nullptr) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    HKEY handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// False when the value is there but cannot be read as text: then nothing
// is written.
bool readPath(const Key &key, RegistryValue &value)
{
    if (!key.handle())
        return false;
    for (;;) {
        DWORD type = 0;
        DWORD size = 0;
        LONG status = RegQueryValueExW(key.handle(), pathValue, nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) {
            value = RegistryValue();
            return true;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size % 2)
            return false;
        std::wstring text(size / 2, L'\0');
        status = RegQueryValueExW(key.handle(), pathValue, nullptr, &type,
                                  reinterpret_cast<BYTE *>(text.data()), &size);
        if (status == ERROR_MORE_DATA)
            continue; // changed meanwhile
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        text.resize(size / 2);
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        value.present = true;
        value.type = type;
        value.text = text;
        return true;
    }
}

bool writePath(const Key &key, const RegistryValue &value)
{
    if (!value.present)
        return RegDeleteValueW(key.handle(), pathValue) == ERROR_SUCCESS;
    const DWORD size = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.handle(), pathValue, 0, value.type,
                          reinterpret_cast<const BYTE *>(value.text.c_str()),
                          size) == ERROR_SUCCESS;
}

// Running programs (Explorer above all, which starts the next console)
// read the environment again when told.
void announceEnvironment()
{
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG, 5000, nullptr);
}

std::vector<std::wstring> elements(const std::wstring &text)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L';', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos)
            return parts;
        start = end + 1;
    }
}

// One folder however it is spelt: case, a trailing backslash, slashes.
bool sameFolder(std::wstring element, const std::wstring &folder)
{
    for (wchar_t &c : element) {
        if (c == L'/')
            c = L'\\';
    }
    while (element.size() > 3 && element.back() == L'\\')
        element.pop_back();
    std::wstring wanted = folder;
    while (wanted.size() > 3 && wanted.back() == L'\\')
        wanted.pop_back();
    return !element.empty() &&
           CompareStringOrdinal(element.c_str(), static_cast<int>(element.size()), wanted.c_str(),
                                static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

int addToPath(const std::wstring &folder)
{
    const Key key;
    RegistryValue value;
    if (!readPath(key, value))
        return LeftAsItWas;
    for (const std::wstring &element : elements(value.text)) {
        if (sameFolder(element, folder))
            return Present;
    }
    const bool created = !value.present;
    // Added so that removing the element and one ';' beside it gives back
    // the value as it was, a trailing ';' included.
    if (value.text.empty())
        value.text = folder;
    else if (value.text.back() == L';')
        value.text += folder + L";";
    else
        value.text += L";" + folder;
    if (value.text.size() > longestPath)
        return LeftAsItWas;
    value.present = true;
    if (!writePath(key, value))
        return LeftAsItWas;
    announceEnvironment();
    return created ? Created : Appended;
}

int removeFromPath(const std::wstring &folder, bool deleteEmpty)
{
    const Key key;
    RegistryValue value;
    if (!readPath(key, value))
        return LeftAsItWas;
    if (!value.present)
        return Appended;
    std::vector<std::wstring> kept;
    for (const std::wstring &element : elements(value.text)) {
        if (!sameFolder(element, folder))
            kept.push_back(element);
    }
    std::wstring text;
    for (std::size_t i = 0; i < kept.size(); ++i)
        text += (i ? L";" : L"") + kept[i];
    if (text == value.text)
        return Appended;
    value.text = text;
    value.present = !(text.empty() && deleteEmpty);
    if (!writePath(key, value))
        return LeftAsItWas;
    announceEnvironment();
    return Appended;
}

// The value as it is, to put back after an older uninstaller, whose own
// handling of a long PATH cannot be trusted, has run.
int savePath(const std::wstring &file)
{
    const Key key;
    RegistryValue value;
    if (!readPath(key, value))
        return LeftAsItWas;
    FILE *out = _wfopen(file.c_str(), L"wb");
    if (!out)
        return LeftAsItWas;
    const DWORD header[2] = {value.present ? 1u : 0u, value.type};
    bool written =
        fwrite(header, sizeof header, 1, out) == 1 &&
        fwrite(value.text.data(), sizeof(wchar_t), value.text.size(), out) == value.text.size();
    written = fclose(out) == 0 && written;
    return written ? Appended : LeftAsItWas;
}

int restorePath(const std::wstring &file)
{
    FILE *in = _wfopen(file.c_str(), L"rb");
    if (!in)
        return LeftAsItWas;
    DWORD header[2] = {};
    RegistryValue value;
    bool read = fread(header, sizeof header, 1, in) == 1;
    wchar_t buffer[4096];
    std::size_t count = 0;
    while (read && (count = fread(buffer, sizeof(wchar_t), 4096, in)) > 0)
        value.text.append(buffer, count);
    fclose(in);
    if (!read)
        return LeftAsItWas;
    value.present = header[0] == 1;
    value.type = header[1];
    const Key key;
    RegistryValue now;
    if (!readPath(key, now))
        return LeftAsItWas;
    if (now.present == value.present && now.type == value.type && now.text == value.text)
        return Appended;
    if (!writePath(key, value))
        return LeftAsItWas;
    announceEnvironment();
    return Appended;
}

bool runningCopy(const std::wstring &folder)
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, desktop::runningCopyMark(folder).c_str());
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
}

// The processes started from an executable in the folder.
std::vector<HANDLE> copiesIn(const std::wstring &folder)
{
    std::vector<HANDLE> copies;
    const std::wstring wanted = desktop::normalFolder(folder);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return copies;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId())
            continue;
        HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                        entry.th32ProcessID);
        if (!process)
            continue;
        std::wstring path(32768, L'\0');
        DWORD size = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
            path.resize(size);
            const std::size_t slash = path.find_last_of(L'\\');
            if (slash != std::wstring::npos &&
                desktop::normalFolder(path.substr(0, slash)) == wanted) {
                copies.push_back(process);
                continue;
            }
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return copies;
}

BOOL CALLBACK closeWindow(HWND window, LPARAM processId)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId) && IsWindowVisible(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

bool waitUntilGone(const std::wstring &folder, DWORD milliseconds)
{
    for (DWORD waited = 0; runningCopy(folder); waited += 100) {
        if (waited >= milliseconds)
            return false;
        Sleep(100);
    }
    return true;
}

// Asked to close as a user would close it (its windows), and ended when it
// does not within a while: the program keeps nothing unsaved.
int closeCopies(const std::wstring &folder)
{
    if (!runningCopy(folder))
        return 0;
    std::vector<HANDLE> copies = copiesIn(folder);
    for (HANDLE process : copies)
        EnumWindows(closeWindow, static_cast<LPARAM>(GetProcessId(process)));
    for (HANDLE process : copies) {
        if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
            TerminateProcess(process, 1);
    }
    for (HANDLE process : copies) {
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
    return waitUntilGone(folder, 10000) ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 3 && command == L"path-add")
        return addToPath(argv[2]);
    if ((argc == 3 || argc == 4) && command == L"path-remove")
        return removeFromPath(argv[2], argc == 4 && std::wstring(argv[3]) == L"delete-empty");
    if (argc == 3 && command == L"path-save")
        return savePath(argv[2]);
    if (argc == 3 && command == L"path-restore")
        return restorePath(argv[2]);
    if (argc == 3 && command == L"running")
        return runningCopy(argv[2]) ? 1 : 0;
    if (argc == 3 && command == L"close")
        return closeCopies(argv[2]);
    return 64;
}
