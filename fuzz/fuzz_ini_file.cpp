// ORVEDIT.INI: any text parses; a file we do not change is written back byte
// for byte; every value read, written back and read again is the same; and
// the PC settings read, written and read again are the same.
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "app/PasswordRecord.h"
#include "app/PcSettings.h"
#include "framelink/SerialLink.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

namespace {

// Puts one text through two round trips. The first stays in memory: KeysOf works out the section
// and key pairs by its own reading of the lines, and platform::IniFile must give the same value
// for each pair before and after a rewrite. The second goes through ORVEDIT.INI in the scratch
// folder, where one CPcSettings loads and saves and another loads the result.
struct Key {
    std::string section, key;
};

// Every (section, key) pair the text names, in order.
std::vector<Key> KeysOf(const std::string& text) {
    std::vector<Key> keys;
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // Each CR or LF ends a line, so a CR LF pair yields an extra empty line, which names
        // nothing and is skipped.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        const std::size_t b = line.find_first_not_of(" \t");
        const std::size_t e = line.find_last_not_of(" \t");
        const std::string t = b == std::string::npos ? std::string() : line.substr(b, e - b + 1);
        const std::size_t close = t.find(']');
        // Text after the bracket is ignored: "[ A ] x" opens section "A". A line with "[" but no
        // "]" is neither a header nor a key, and the current section goes on.
        if (t.size() >= 2 && t[0] == '[' && close != std::string::npos) {
            const std::string name = t.substr(1, close - 1);
            const std::size_t nb = name.find_first_not_of(" \t");
            const std::size_t ne = name.find_last_not_of(" \t");
            section = nb == std::string::npos ? std::string() : name.substr(nb, ne - nb + 1);
            inSection = true;
        } else if (inSection && !t.empty() && t[0] != ';' && t[0] != '[' && line.find('=') != std::string::npos) {
            // The first "=" ends the key, so "a=b=c" names "a"; a line such as "=x" gives an empty
            // key, which is kept in the list.
            const std::string k = line.substr(0, line.find('='));
            const std::size_t kb = k.find_first_not_of(" \t");
            const std::size_t ke = k.find_last_not_of(" \t");
            keys.push_back({section, kb == std::string::npos ? std::string() : k.substr(kb, ke - kb + 1)});
        }
        start = end + 1;
    }
    return keys;
}

void CheckIniRoundTrip(const std::string& text) {
    platform::IniFile ini;
    ini.Parse(text);
    FUZZ_CHECK(ini.Text() == text);

    const std::vector<Key> keys = KeysOf(text);
    std::vector<std::string> values;
    // All values are read before the first one is written, so no write can change a value still to
    // be read. A pair the text names twice is in the list twice and is written back twice.
    for (const Key& k : keys) values.push_back(ini.GetString(k.section, k.key, "\x01missing"));
    for (std::size_t i = 0; i < keys.size(); ++i) ini.PutString(keys[i].section, keys[i].key, values[i]);
    // A fresh object parses the written text, so the comparison covers what would reach a file and
    // not what the first object holds in memory.
    platform::IniFile again;
    again.Parse(ini.Text());
    for (std::size_t i = 0; i < keys.size(); ++i)
        FUZZ_CHECK(again.GetString(keys[i].section, keys[i].key, "\x01missing") == values[i]);
    FUZZ_CHECK(again.Text() == ini.Text());

    // A value we add ourselves reads back as written.
    const std::string added = values.empty() ? "COM1" : values.front();
    again.PutString("ORVEDIT", "Fuzz Key", added);
    platform::IniFile third;
    third.Parse(again.Text());
    FUZZ_CHECK(third.GetString("ORVEDIT", "Fuzz Key", "") == added);
}

// Compares the settings one by one and leaves m_bRead out; a setting missing from this list could
// change in the round trip unnoticed.
bool SameSettings(const CPcSettings& a, const CPcSettings& b) {
    return a.m_strSerialPort == b.m_strSerialPort && a.m_strPassword == b.m_strPassword &&
           a.m_nBaudRate == b.m_nBaudRate && a.m_nNetworkDelay == b.m_nNetworkDelay &&
           a.m_bAssignOldStations == b.m_bAssignOldStations &&
           a.m_bLabelStripsWhiteOnBlack == b.m_bLabelStripsWhiteOnBlack && a.m_bEnableKatakana == b.m_bEnableKatakana &&
           a.m_nSetupShowCode == b.m_nSetupShowCode && a.m_nSetupLeft == b.m_nSetupLeft &&
           a.m_nSetupTop == b.m_nSetupTop && a.m_nSetupWidth == b.m_nSetupWidth &&
           a.m_nSetupHeight == b.m_nSetupHeight && a.m_nConfigShowCode == b.m_nConfigShowCode &&
           a.m_nConfigLeft == b.m_nConfigLeft && a.m_nConfigTop == b.m_nConfigTop &&
           a.m_nConfigWidth == b.m_nConfigWidth && a.m_nConfigHeight == b.m_nConfigHeight &&
           a.m_crOffLine == b.m_crOffLine && a.m_crOnLine == b.m_crOnLine &&
           a.m_crOffLineStatus == b.m_crOffLineStatus && a.m_crOnLineStatus == b.m_crOnLineStatus;
}

void CheckSettingsRoundTrip(const std::string& text) {
    // A plain password costs a key derivation of 10,000 rounds: leave that
    // path to the unit tests, it would slow every other input down.
    platform::IniFile ini;
    ini.Parse(text);
    const std::string password = ini.GetString("ORVEDIT", "Password", "");
    // An empty password goes on to the round trip, and a longer one is judged by its first 255
    // characters.
    if (!password.empty() && !app::IsPasswordRecord(password.substr(0, 255))) return;

    const std::string dir = fuzz::Scratch().path().string() + "/";
    {
        // The inner block closes the stream, so the whole text is in the file before LoadFromIni
        // opens it.
        std::ofstream out(dir + "ORVEDIT.INI", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const DesktopSize desktop{1920, 1080};
    CPcSettings first;
    const bool loaded = first.LoadFromIni(dir, desktop);
    FUZZ_CHECK(first.m_nNetworkDelay >= 0 && first.m_nNetworkDelay <= kMaxNetworkDelayMs);
    std::string reason;
    const bool fits = text.size() <= platform::IniFile::kMaxFileSize;
    // The save must report true even when the load was refused; the branch below then compares the
    // file with the input to show that nothing was written.
    FUZZ_CHECK(first.SaveIfRead(&reason) == true);
    if (!fits || !loaded) {
        // Refused (too large, or not text this program reads): left as it was.
        std::ifstream in(dir + "ORVEDIT.INI", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FUZZ_CHECK(kept == text);
        return;
    }
    CPcSettings second;
    // Reads what the first object saved, with the same desktop size, so that size cannot be the
    // cause of a difference.
    FUZZ_CHECK(second.LoadFromIni(dir, desktop) == true);
    second.m_bRead = false;
    FUZZ_CHECK(SameSettings(first, second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    CheckIniRoundTrip(text);
    CheckSettingsRoundTrip(text);
    return 0;
}
