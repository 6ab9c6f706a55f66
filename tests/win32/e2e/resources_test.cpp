// Zentrix.scr's resources as the system reads them: the display name, the raw
// description, the icon, the settings dialog and the version block, all Russian.
#include <gtest/gtest.h>

#include "tests/win32/e2e/saver_process.h"
#include "types/version.h"

namespace {

// Checks the resources embedded in the built screen saver against fixed expectations, without
// running any of its code. The suite maps the module once before its first test and frees it after
// the last, so the tests share one handle. Raw bytes come through Bytes, which asks for the
// Russian version alone and turns a failed lookup into an empty string, so the callers test size
// or emptiness. The version test leaves the shared handle aside and reads its block from the path
// through the version API.
constexpr WORD Russian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);  // 0x0419

class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        module = LoadLibraryExW(SaverPathW().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite() { FreeLibrary(module); }
    // Building the string from pointer and size keeps zero bytes inside the data, as UTF-16 text
    // has. LockResource's pointer belongs to the module, so nothing is freed here.
    static std::string Bytes(LPCSTR type, LPCSTR name)
    {
        HRSRC found = FindResourceExA(module, type, name, Russian);
        if (found == nullptr)
            return std::string();
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }
    static HMODULE module;
};

HMODULE ResourcesTest::module = nullptr;

// data carries the address of the caller's vector. Returning TRUE continues the enumeration, so a
// second language is collected as well and cannot hide behind the first.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR data)
{
    reinterpret_cast<std::vector<WORD>*>(data)->push_back(language);
    return TRUE;
}

TEST_F(ResourcesTest, EveryResourceIsRussianOnly)
{
    ASSERT_NE(module, nullptr);
    struct Entry {
        LPCSTR type, name;
    } entries[] = {{RT_STRING, MAKEINTRESOURCEA(1)},  // block 1 holds strings 0 to 15
                   {RT_RCDATA, "DESCRIPTION"},
                   {RT_GROUP_ICON, "MAINICON"},
                   {RT_DIALOG, "ABOUT"},
                   {RT_VERSION, MAKEINTRESOURCEA(1)}};
    for (const Entry& e : entries) {
        std::vector<WORD> languages;
        EnumResourceLanguagesA(module, e.type, e.name, CollectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        // A missing resource gives an empty list and an extra language a longer one; both fail. An
        // integer name is no readable pointer, so it is printed as "#" and not streamed as text.
        EXPECT_EQ(languages, std::vector<WORD>{Russian})
            << (IS_INTRESOURCE(e.name) ? "#" : e.name);
    }
}

BOOL CALLBACK CountName(HMODULE, LPCSTR, LPSTR, LONG_PTR data)
{
    ++*reinterpret_cast<int*>(data);
    return TRUE;
}

// Without a manifest, Windows redirects a standard user's writes to the machine-wide
// settings key into a per-user store, and the dialog's settings are kept. A manifest
// that names an execution level turns the redirection off: the key then cannot be
// opened for writing and the settings are silently lost.
TEST_F(ResourcesTest, NoManifest)
{
    ASSERT_NE(module, nullptr);
    int manifests = 0;
    // With no resource of this type the enumeration fails without calling back, which leaves the
    // count at 0; the return value is therefore not needed.
    EnumResourceNamesA(module, RT_MANIFEST, CountName, reinterpret_cast<LONG_PTR>(&manifests));
    EXPECT_EQ(manifests, 0);
}

TEST_F(ResourcesTest, NameAndDescription)
{
    wchar_t name[64] = {};
    LoadStringW(module, 1, name, 64);
    EXPECT_STREQ(name, L"Zentrix Screen Saver");

    std::string description = Bytes(RT_RCDATA, "DESCRIPTION");
    // 20 letters, the explicit zero and the literal's own zero make 22 wide characters of 2 bytes,
    // so 44. Asserted first, because memcmp below reads that many bytes.
    ASSERT_EQ(description.size(), 44u);
    const wchar_t expected[] = L"Zentrix Screen Saver\0";  // and the literal's own zero
    EXPECT_EQ(memcmp(description.data(), expected, 44), 0);
}

#pragma pack(push, 2)
// One entry takes 4 + 4 + 4 + 2 = 14 bytes in the resource; without the 2-byte packing the
// compiler would pad the struct to 16.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD size;
    WORD id;
};
#pragma pack(pop)

TEST_F(ResourcesTest, OneIconOf32By32In16Colours)
{
    std::string group = Bytes(RT_GROUP_ICON, "MAINICON");
    ASSERT_GE(group.size(), 6u + sizeof(IconGroupEntry));
    // The group starts with a 6-byte header of three words; the third, at offset 4, is the number
    // of images, and the entries follow at offset 6.
    WORD count = 0;
    memcpy(&count, group.data() + 4, 2);
    ASSERT_EQ(count, 1);
    IconGroupEntry entry;
    memcpy(&entry, group.data() + 6, sizeof entry);
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(entry.colours, 16);
    EXPECT_EQ(entry.bits, 4);
    // The group entry only names the image by id; the pixels are a separate RT_ICON resource. The
    // temporary string lives until the full expression ends, so the pointer holds during the call.
    HICON icon = CreateIconFromResource(
        reinterpret_cast<PBYTE>(&Bytes(RT_ICON, MAKEINTRESOURCEA(entry.id))[0]), entry.size,
        TRUE, 0x00030000);
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
}

TEST_F(ResourcesTest, SettingsDialog)
{
    EXPECT_FALSE(Bytes(RT_DIALOG, "ABOUT").empty());
}

TEST_F(ResourcesTest, VersionBlock)
{
    std::wstring path = SaverPathW();
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, so minor 5 and major 2 give 0x00020005.
    const DWORD high = MAKELONG(ZX_VERSION_MINOR, ZX_VERSION_MAJOR);
    const DWORD low = MAKELONG(ZX_VERSION_BUILD, ZX_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    // Language, then code page: 0x04E3 is 1251, Windows Cyrillic. The same pair in eight hex
    // digits names the string table queried below.
    EXPECT_EQ(translation[0], 0x0419);
    EXPECT_EQ(translation[1], 0x04E3);

    // An absent key gives a marker, not an empty string, so the entries expected to be empty must
    // still exist.
    auto value = [&](const wchar_t* key) -> std::wstring {
        std::wstring query = std::wstring(L"\\StringFileInfo\\041904E3\\") + key;
        wchar_t* text = nullptr;
        UINT chars = 0;
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars))
            return L"<missing>";
        return chars == 0 ? std::wstring() : std::wstring(text);
    };
    const struct {
        const wchar_t* key;
        const wchar_t* text;
    } fixedTexts[] = {
        {L"FileDescription", L"Zentrix Screen Saver"}, {L"ProductName", L"Zentrix Screen Saver"},
        {L"FileVersion", L"" ZX_VERSION_TEXT},         {L"ProductVersion", L"" ZX_VERSION_TEXT},
        {L"InternalName", L"Zentrix"},                 {L"OriginalFilename", L"Zentrix.scr"},
        {L"CompanyName", L""},                         {L"LegalTrademarks", L""},
    };
    for (const auto& t : fixedTexts)
        EXPECT_EQ(value(t.key), t.text) << t.key;
    // Chosen by the build: present and not empty; the rights line carries a year.
    for (const wchar_t* key : {L"LegalCopyright", L"Programming", L"WebAddress", L"E-mail"}) {
        std::wstring text = value(key);
        EXPECT_NE(text, L"<missing>") << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_NE(value(L"LegalCopyright").find(L"20"), std::wstring::npos);
}

}  // namespace
