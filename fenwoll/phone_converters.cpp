// The French and Universal phone maps and their registration, each key judged by itself.
#include "fenwoll/phone_converters.h"

#include "platform/system/settings.h"

namespace fenwoll {

namespace {

// Holds the phone maps of the French and Universal converters as constant text and writes them
// into a settings store as four keys: each converter and its Attributes. PhoneConverterKeys
// supplies the table, and RegisterPhoneConverters walks it, asks KeyExists about each key and
// writes the values where nothing is found. Because keys are judged one by one, an existing
// "French" does not keep "French/Attributes" from being written. Both converters share this class
// identifier and differ in their map and languages.
constexpr std::string_view kConverterClass = "{9185F743-1143-4C28-86B5-BFF14F20E5C8}";

// Pairs of a symbol and a four-digit hex number, separated by single spaces, numbered from 0001 to
// 002a without a gap. The compiler joins the adjacent literals, so the space that ends a line must
// stay: without it "000f" and "EH" would run together.
constexpr std::string_view kFrenchPhoneMap =
    "- 0001 ! 0002 & 0003 , 0004 . 0005 ? 0006 _ 0007 1 0008 ~ 0009 AA 000a A 000b OH 000c AX 000d B 000e D 000f "
    "EH 0010 EY 0011 F 0012 G 0013 HY 0014 UY 0015 IY 0016 K 0017 L 0018 M 0019 N 001a NG 001b NJ 001c OE 001d "
    "EU 001e OW 001f P 0020 R 0021 S 0022 SH 0023 T 0024 UW 0025 V 0026 W 0027 Y 0028 Z 0029 ZH 002a";

// The Universal Phone Set: each symbol with the UTF-16 code units of its IPA character or characters.
constexpr std::string_view kUniversalPhoneMap =
    // vowels
    "I 0069 Y 0079 IX 0268 YX 0289 UU 026F U 0075 IH 026A YH 028F UH 028A E 0065 EU 00F8 EX 0258 OEX 0275 "
    "UUX 0264 O 006F EH 025B OE 0153 ER 025C UR 025E AH 028C AO 0254 AE 00E6 AEX 0250 A 0061 AOE 0276 AA 0251 "
    "Q 0252 EI 0065026A AU 0061028A AI 0061026A OI 0254026A OU 006F028A AX 0259 AXR 025A "
    // consonants
    "P 0070 B 0062 T 0074 D 0064 TR 0288 DR 0256 C 0063 J 025F K 006B G 0261 QQ 0071 QG 0262 QH 0294 "
    "M 006D MJ 0271 N 006E NR 0273 NJ 0272 NG 014B NGQ 0274 BB 0299 RR 0072 RRQ 0280 DX 027E DXR 027D "
    "PH 0278 BH 03B2 F 0066 V 0076 TH 03B8 DH 00F0 S 0073 Z 007A SH 0283 ZH 0292 SR 0282 ZR 0290 CJ 00E7 "
    "JJ 029D X 0078 GH 0263 QX 03C7 RX 0281 HH 0127 AY 0295 H 0068 HG 0266 SL 026C ZL 026E VA 028B RA 0279 "
    "RAR 027B JA 006A GA 0270 L 006C LR 026D LJ 028E LG 029F DXL 027A W 0077 WJ 0265 HW 028D "
    "TS 00740073 DZ 0064007A CH 00740283 JH 00640292 "
    // clicks and implosives
    "PP 0298 TT 01C0 TTT 01C3 CC 01C2 TTL 01C1 BBI 0253 DDI 0257 JJI 0284 GGI 0260 QQI 029B "
    // stress, boundaries and tones
    "S1 02C8 S2 02CC . 002E _# 0023 _! 0021 _, 002C _? 003F _. 002E _^ 203F _| 007C _|| 2016 "
    "T1 02E5 T2 02E6 T3 02E7 T4 02E8 T5 02E9 T- 2193 T+ 2191 "
    // diacritics
    "lng 02D0 hlng 02D1 xsh 0306 vls 0325 vcd 032C asp 02B0 mrd 0339 lrd 031C adv 031F ret 0320 cen 0308 "
    "mcn 033D syl 0329 nsy 032F rho 02DE mrmr 0324 crk 0330 lgl 033C lab 02B7 pal 02B2 vel 02E0 phr 02E4 "
    "vph 0334 rai 031D low 031E atr 0318 rtr 0319 dnt 032A apc 033A lmn 033B nas 0303 nsr 207F "
    "lar 02E1 nar 031A ejc 02BC + 0361";

// Hex language numbers without a prefix, separated by semicolons. 40c is absent here and stands
// alone in the French key's attributes, so the two converters claim no language in common.
constexpr std::string_view kUniversalLanguages =
    "436;41c;401;801;c01;1001;1401;1801;1c01;2001;2401;2801;2c01;3001;3401;3801;3c01;4001;42b;42c;82c;42d;423;402;"
    "455;403;c04;1004;1404;41a;405;406;465;413;813;809;c09;1009;1409;1809;1c09;2009;2409;2809;2c09;3009;3409;425;"
    "438;429;40b;80c;c0c;100c;140c;180c;456;437;807;c07;1007;1407;408;447;40d;439;40e;40f;421;410;810;44b;457;412;"
    "812;440;426;427;827;42f;43e;83e;44e;450;414;814;415;416;816;446;418;419;44f;c1a;81a;41b;424;80a;c0a;100a;140a;"
    "180a;1c0a;200a;240a;280a;2c0a;300a;340a;380a;3c0a;400a;440a;480a;4c0a;500a;430;441;41d;81d;45a;449;444;44a;"
    "41e;41f;422;420;820;443;843;42a;";

// Both the existence check and the write go through this mapping, so the unnamed value is looked
// up under the same entry name it was stored with.
std::string Entry(std::string_view name) {
    return std::string(name.empty() ? kDefaultValueName : name);
}

// A key exists when the store holds any of its values.
bool KeyExists(const platform::SettingsStore& store, const ConverterKey& key) {
    // One value found is enough: a key that holds only its CLSID counts as existing, and its other
    // values are not filled in.
    for (const ConverterValue& value : key.values)
        if (store.Contains(key.path, Entry(value.name))) return true;
    return false;
}

} // namespace

const std::vector<ConverterKey>& PhoneConverterKeys() {
    // Built on the first call and kept. The string views point at literals and constants that live
    // as long as the program, so the table owns no text.
    static const std::vector<ConverterKey> keys{
        {"French", {{"", "French Phone Converter"}, {"CLSID", kConverterClass}, {"PhoneMap", kFrenchPhoneMap}}},
        {"French/Attributes", {{"Language", "40C"}}},
        {"Universal",
         {{"", "Universal Phone Converter"}, {"CLSID", kConverterClass}, {"PhoneMap", kUniversalPhoneMap}}},
        {"Universal/Attributes", {{"Language", kUniversalLanguages}}},
    };
    return keys;
}

int RegisterPhoneConverters(platform::SettingsStore& store) {
    int written = 0;
    for (const ConverterKey& key : PhoneConverterKeys()) {
        if (KeyExists(store, key)) continue;
        bool ok = true;
        // The write stands to the left of && so that it runs even after an earlier value failed;
        // with ok first, one failure would skip the rest of the key.
        for (const ConverterValue& value : key.values)
            ok = store.WriteString(key.path, Entry(value.name), value.value) && ok;
        // Counts the key only when all its values went in: an empty store that accepts every write
        // gives 4.
        if (ok) ++written;
    }
    return written;
}

int RegisterPhoneConverters() {
    platform::SettingsStore store(kPhoneConvertersKey);
    return RegisterPhoneConverters(store);
}

} // namespace fenwoll
