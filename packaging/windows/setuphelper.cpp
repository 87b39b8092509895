// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "desktop/windows/runningcopy.h"

#include <cstdint>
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
//   setuphelper unfilter FOLDER FILE...    0 each file put back, 1 one not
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

// The installer carries the program's executables and libraries with the
// addresses in their code made absolute (make_packages.py), so that every
// use of the same function or data has the same four bytes, which LZMA
// finds repeated: about 7 % less to download. Each file is put back here
// once written, undoing the two filters in the opposite order.
//
// First xz's x86 branch filter, which made the targets of relative calls
// and jumps (E8, E9) absolute. It keeps, in recent, which of the bytes just
// before were such opcodes left alone, so as to leave alone what probably
// is no instruction; undoing it reads the same bytes in the same order, so
// it takes the same decisions.
bool signByte(unsigned char byte) { return byte == 0x00 || byte == 0xFF; }

void restoreBranches(std::vector<unsigned char> &data)
{
    static const bool convertible[8] = {true, true, true, false, true, false, false, false};
    static const unsigned shiftBytes[8] = {0, 1, 2, 2, 3, 3, 3, 3};
    const std::size_t size = data.size();
    std::uint32_t recent = 0;
    auto last = static_cast<std::uint32_t>(-5);
    std::size_t at = 0;
    while (size >= 5 && at <= size - 5) {
        if (data[at] != 0xE8 && data[at] != 0xE9) {
            ++at;
            continue;
        }
        const auto here = static_cast<std::uint32_t>(at);
        const std::uint32_t since = here - last;
        last = here;
        if (since > 5)
            recent = 0;
        else
            for (std::uint32_t step = 0; step < since; ++step)
                recent = (recent & 0x77) << 1;
        const unsigned char top = data[at + 4];
        if (!signByte(top) || !convertible[(recent >> 1) & 7] || (recent >> 1) >= 0x10) {
            ++at;
            recent |= 1;
            if (signByte(top))
                recent |= 0x10;
            continue;
        }
        std::uint32_t stored = std::uint32_t(top) << 24 | std::uint32_t(data[at + 3]) << 16 |
                               std::uint32_t(data[at + 2]) << 8 | data[at + 1];
        std::uint32_t relative = 0;
        for (;;) {
            relative = stored - (here + 5);
            if (recent == 0)
                break;
            const unsigned shift = 24 - shiftBytes[recent >> 1] * 8;
            if (!signByte(static_cast<unsigned char>(relative >> shift)))
                break;
            stored = relative ^ ((std::uint32_t(1) << (shift + 8)) - 1);
        }
        data[at + 4] = static_cast<unsigned char>(~(((relative >> 24) & 1) - 1));
        data[at + 3] = static_cast<unsigned char>(relative >> 16);
        data[at + 2] = static_cast<unsigned char>(relative >> 8);
        data[at + 1] = static_cast<unsigned char>(relative);
        at += 5;
        recent = 0;
    }
}

// Then the RIP-relative displacements make_packages.py made absolute (the
// offset of the next instruction added): MOV, LEA, MOVSXD, CMP, ADD, SUB,
// TEST, XOR, OR and AND with REX.W (48, 4C) or no prefix, and CALL and JMP
// through a pointer (FF 15, FF 25), each followed by a ModRM of mod 00 and
// r/m 101 and the four bytes. The three kinds begin with different bytes;
// the bytes before each displacement were not changed, so the same places
// are found, one after another, as they were.
bool addressingOpcode(unsigned char byte)
{
    switch (byte) {
    case 0x8B:
    case 0x8D:
    case 0x89:
    case 0x3B:
    case 0x39:
    case 0x63:
    case 0x03:
    case 0x2B:
    case 0x85:
    case 0x33:
    case 0x0B:
    case 0x23:
    case 0x3A:
    case 0x38:
    case 0x88:
    case 0x8A:
        return true;
    default:
        return false;
    }
}

bool ripRelative(unsigned char modrm) { return (modrm & 0xC7) == 0x05; }

void restoreAddresses(std::vector<unsigned char> &data)
{
    const std::size_t size = data.size();
    for (std::size_t at = 0; at < size;) {
        const unsigned char first = data[at];
        std::size_t opcode = 0;
        if ((first == 0x48 || first == 0x4C) && at + 2 < size && addressingOpcode(data[at + 1]) &&
            ripRelative(data[at + 2]))
            opcode = 3;
        else if (addressingOpcode(first) && at + 1 < size && ripRelative(data[at + 1]))
            opcode = 2;
        else if (first == 0xFF && at + 1 < size && (data[at + 1] == 0x15 || data[at + 1] == 0x25))
            opcode = 2;
        if (opcode == 0 || size - at < opcode + 4) {
            ++at;
            continue;
        }
        const std::size_t end = at + opcode + 4;
        std::uint32_t value = std::uint32_t(data[end - 1]) << 24 |
                              std::uint32_t(data[end - 2]) << 16 |
                              std::uint32_t(data[end - 3]) << 8 | data[end - 4];
        value -= static_cast<std::uint32_t>(end);
        for (std::size_t i = 0; i < 4; ++i)
            data[end - 4 + i] = static_cast<unsigned char>(value >> (8 * i));
        at = end;
    }
}

// The file read whole, put back and written over itself, keeping the time
// the installer gave it.
bool restoreFile(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool done = false;
    LARGE_INTEGER size{};
    FILETIME written{};
    if (GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF &&
        GetFileTime(file, nullptr, nullptr, &written)) {
        std::vector<unsigned char> data(static_cast<std::size_t>(size.QuadPart));
        DWORD count = 0;
        if (ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &count, nullptr) &&
            count == data.size()) {
            restoreBranches(data);
            restoreAddresses(data);
            LARGE_INTEGER start{};
            done = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
                   WriteFile(file, data.data(), count, &count, nullptr) && count == data.size() &&
                   SetFileTime(file, nullptr, nullptr, &written);
        }
    }
    return CloseHandle(file) && done;
}

int restoreFiles(const std::wstring &folder, int count, wchar_t **names)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        if (!restoreFile(folder + L"\\" + names[i]))
            status = 1;
    }
    return status;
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
    if (argc > 3 && command == L"unfilter")
        return restoreFiles(argv[2], argc - 3, argv + 3);
    return 64;
}
