// Writes the seed inputs of every fuzz target, each made by the program's own code: the virtual unit's
// answers, our dump and file writers, the shipped layouts and skin description.
//
//     zr4_fuzz_seeds <folder>     writes <folder>/<target>/<n> for every target

#include "app/QAVInterprocessConnection.h"
#include "base/XmlTextGuard.h"
#include "link/BlockVocabulary.h"
#include "link/CabIrDump.h"
#include "link/MessageBuilders.h"
#include "link/ProtocolTables.h"
#include "link/SysExRequest.h"
#include "model/BlockLibraryEntry.h"
#include "model/ColorAssignmentTable.h"
#include "model/EffectManager.h"
#include "model/ScriptedPromptService.h"
#include "model/StorageFolders.h"
#include "model/WebRequest.h"
#include "model/Zr4GlobalConfiguration.h"
#include "platform/exchange/ExchangeStandIn.h"
#include "platform/update/UpdateFeedStandIn.h"
#include "platform/virtualunit/VirtualUnitEngine.h"
#include "skin/BuiltInSkin.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zr4
{
namespace
{
using Messages = std::vector<juce::MidiMessage>;

// Writes each seed to root/<target>/<n>. Each target's seeds are numbered from 0 in the order they
// are added, and a target's folder is made when its first seed arrives.
class SeedWriter
{
public:
    explicit SeedWriter (const juce::File& rootFolder)
        : root (rootFolder)
    {
    }

    void add (const char* target, const void* data, size_t size)
    {
        const auto folder = root.getChildFile (target);
        folder.createDirectory();
        // counts[target] starts at 0 for a target not yet seen, because the map default-constructs
        // it. The first "xml_guard" seed is therefore file 0 and the next is file 1.
        folder.getChildFile (juce::String (counts[target]++)).replaceWithData (data, size);
    }

    void add (const char* target, const juce::MemoryBlock& block) { add (target, block.getData(), block.getSize()); }

    // A file that cannot be loaded adds nothing and uses up no number.
    void addFile (const char* target, const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (file.loadFileAsData (bytes))
            add (target, bytes);
    }

private:
    juce::File root;
    std::map<juce::String, int> counts;
};

// Appends the raw bytes of every message back to back, in the order given.
juce::MemoryBlock joined (const Messages& messages)
{
    juce::MemoryBlock out;
    for (const auto& m : messages)
        out.append (m.getRawData(), (size_t) m.getRawDataSize());

    return out;
}

// The message holding only what buildEmptyMessage writes for code; the queries in writeReplies
// that carry no arguments use it.
juce::MidiMessage emptyMessage (int code)
{
    juce::MidiMessage m;
    buildEmptyMessage (m, code);
    return m;
}

// Runs a request builder on a temporary SysExRequest and returns only the message it built; the
// builder's bool result is not read.
juce::MidiMessage requestOf (const std::function<bool (SysExRequest&)>& build)
{
    SysExRequest request;
    build (request);
    return request.requestMessage;
}

/** Requests the unit answers, with the answers of one message and of many. */
void writeReplies (SeedWriter& seeds)
{
    // The engine is called directly through handle(), with no ports involved. model stays in scope
    // for the whole function, so every message below is built and answered while it is in effect.
    VirtualUnitEngine unit (5);
    ScopedActiveModelByte model (5);

    juce::MidiMessage message;
    Messages requests;
    for (int code : { SYSEX_QUERY_VERSION, SYSEX_PATCHNUM, SYSEX_QUERY_NAME, SYSEX_GET_FLAGS, SYSEX_GET_GRID,
                      SYSEX_GET_GRAPH, SYSEX_CPU_LOAD, SYSEX_GET_MIDI_CHANNEL, SYSEX_GET_POSITION, SYSEX_BPM })
        requests.push_back (emptyMessage (code));

    buildWhoAmIMessage (message);
    requests.push_back (message);
    buildSetSceneMessage (message, 127);
    requests.push_back (message);
    buildXyMessage (message, 112, 1, 0);
    requests.push_back (message);
    buildParamSetMessage (message, 112, 2, 1000, 1);
    requests.push_back (message);
    buildGetParamInfoMessage (message, 112, 2);
    requests.push_back (message);
    buildGetParamStringsMessage (message, 116, 1);
    requests.push_back (message);
    buildModifierSetMessage (message, 112, 2, 1, 3, 1);
    requests.push_back (message);
    buildGetModifierInfoMessage (message, 100);
    requests.push_back (message);
    buildGetConfigMessage (message, 766);
    requests.push_back (message);
    buildLooperStateMessage (message, 1);
    requests.push_back (message);
    buildFootswitchGridMessage (message, 0, {});
    requests.push_back (message);
    buildPlaceEffectMessage (message, 117, 40); // refused: a STATUS_MSG
    requests.push_back (message);
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildQueryStatesRequest (r); }));
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildParamDumpRequest (r, 112); }));
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildModifierDumpRequest (r, 112); }));
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildGetAllParamsRequest (r, 116); }));
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, 3); }));
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildQueryNameByNumRequest (r, 127, 127, 128); }));
    requests.push_back (requestOf ([] (SysExRequest& r) { return buildLayoutSetRequest (r, 0, 0, 127, 0); }));

    for (const auto& request : requests)
    {
        // Index 5 of the request is read as its code, and that code leads each seed made from its
        // replies.
        const auto code = request.getRawData()[5];
        const auto replies = unit.handle (request, 0).replies;

        // The parsers' input: the request's code, then a message without its F0 and F7.
        for (const auto& reply : replies)
        {
            // A reply of 12 bytes gives a seed of 11 bytes: the code, then the reply's bytes 1 to
            // 10, which leaves out its first and last bytes.
            juce::MemoryBlock seed (&code, 1);
            seed.append (reply.getRawData() + 1, (size_t) reply.getRawDataSize() - 2);
            seeds.add ("message_parsers", seed);
        }

        // Only a request answered by more than one message gives a multi-reply seed, with all its
        // replies joined in order.
        if (replies.size() > 1)
            seeds.add ("multi_reply_parsers", joined (replies));
    }
}

/** Preset dumps of both models, a bank of them and a cabinet dump: what .syx files and the clipboard hold. */
void writeDumps (SeedWriter& seeds)
{
    juce::MemoryBlock bank;

    // Each model gets a fresh engine, and that model byte stays active while its two dumps are
    // requested.
    for (int model : { modelZr4, modelZr4MkII })
    {
        VirtualUnitEngine unit (model);
        ScopedActiveModelByte active ((std::uint8_t) model);

        for (int program : { 0, 3 })
        {
            const auto request =
                requestOf ([program] (SysExRequest& r) { return buildPatchDumpRequest (r, 0, program); });
            const auto dump = joined (unit.handle (request, 0).replies);
            seeds.add ("preset_dump", dump);
            seeds.add ("syx_file_kind", dump);

            // Only the first model's dumps of programs 0 and 3 go into the bank, so the bank is
            // two dumps back to back.
            if (model == modelZr4)
                bank.append (dump.getData(), dump.getSize());
        }
    }

    seeds.add ("syx_file_kind", bank);

    // The words are i times a fixed constant, kept to their low 24 bits by the mask. The seed is
    // therefore the same on every run.
    CabIrWords words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (std::uint32_t) (i * 2654435761u) & 0xffffff;

    FirmwareVersionInfo target;
    target.modelByte = 5;
    target.major = 5;
    target.minor = 2;
    juce::MemoryBlock cab;
    // The cabinet dump is added to both targets only when buildCabIrDump returns true.
    if (buildCabIrDump (words, 1, target, nullptr, cab))
    {
        seeds.add ("preset_dump", cab);
        seeds.add ("syx_file_kind", cab);
    }
}

// Seeds for files the program stores: a block-library file image, a serialised colour table, and
// the effect-definition cache files the manager writes into scratch.
void writeStoredData (SeedWriter& seeds, const juce::File& scratch)
{
    BlockLibraryEntry entry ((std::uint32_t) effectTypeForBlock (116));
    entry.model = 5;
    entry.firmwareMajor = 5;
    entry.firmwareMinor = 2;
    entry.name = "Seed Delay";
    entry.comment = "made by the seed writer";
    const std::uint8_t effectData[] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    entry.data.append (effectData, sizeof (effectData));
    // One default record, so the image is written with a records list that is not empty.
    entry.records.push_back ({});
    seeds.add ("block_file", entry.toFileImage());

    ColorAssignmentTable colours;
    colours.assign (1, "Lead", 3);
    colours.assign (1, "Clean", 2);
    // This name holds a two-byte UTF-8 character, so the serialised table carries non-ASCII text.
    colours.assign (4, juce::String::fromUTF8 ("B\xc3\xbchne"), 7);
    juce::MemoryBlock colourBytes;
    colours.serialise (colourBytes);
    seeds.add ("color_table", colourBytes);

    EffectManager effects;
    effects.firmwareMajor = 5;
    effects.firmwareMinor = 2;
    effects.storeParamInfo ({ 112, 2, { 1, 0, 0x3f800000, 0x3f800000, 0 } });
    effects.storeParamStrings (116, 1, { "Digital", "Analog", "Tape" });
    // The cache is written straight into scratch, and every *.cache file found there becomes a
    // seed. If writing fails, no definitions_cache seed is added.
    if (effects.writeDefinitionsCache (scratch.getFullPathName(), 5))
        for (const auto& file : scratch.findChildFiles (juce::File::findFiles, false, "*.cache"))
            seeds.addFile ("definitions_cache", file);
}

/** Every reader's XML goes to the guard's own target too, which reads it beside JUCE's parser. */
void writeXml (SeedWriter& seeds, const juce::File& scratch)
{
    const auto addXml = [&seeds] (const char* target, const juce::MemoryBlock& text)
    {
        seeds.add (target, text);
        seeds.add ("xml_guard", text);
    };

    const auto addXmlFile = [&addXml] (const char* target, const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (file.loadFileAsData (bytes))
            addXml (target, bytes);
    };

    // If the file named by ZR4_BLOCK_LAYOUT_FILE cannot be loaded, layout_xml is seeded only by
    // the small layout below.
    addXmlFile ("layout_xml", juce::File (ZR4_BLOCK_LAYOUT_FILE));
    const char* const small = "<EffectLayouts><EffectLayout type=\"EFFECT_DELAY\"><Page name=\"Main\">"
                              "<Row><EditorControl type=\"knob\" name=\"Time\" parameterName=\"DELAY_TIME\"/></Row>"
                              "</Page></EffectLayout></EffectLayouts>";
    addXml ("layout_xml", juce::MemoryBlock (small, std::strlen (small)));

    if (auto archive = BuiltInSkin::openArchive())
    {
        if (auto* entry = archive->getEntry ("__components.xml"))
        {
            std::unique_ptr<juce::InputStream> in (archive->createStreamForEntry (*entry));
            juce::MemoryBlock description;
            // If no stream is made, description stays empty and the empty block is still added to
            // both targets.
            if (in != nullptr)
                in->readIntoMemoryBlock (description);

            addXml ("skin_description", description);
        }
    }

    // Until StorageFolders::restore() below, the program's folders resolve to config, Documents
    // and data under scratch. The settings and language files are therefore written there and not
    // in the user's folders.
    StorageFolders::redirect (
        { scratch.getChildFile ("config"), scratch.getChildFile ("Documents"), scratch.getChildFile ("data") });
    {
        // The prompt override holds only inside this block, and the settings are saved while it is
        // in place.
        ScriptedPromptService prompts;
        PromptService::ScopedOverride usePrompts (prompts);
        Zr4GlobalConfiguration settings;
        settings.knobTracking = 2;
        settings.mainWindowState = "fs 0 0 1024 647";
        settings.colorAssignments.assign (1, "Lead", 3);
        settings.saveSettings();
        // The file saveSettings wrote, read from the redirected application folder; the same bytes
        // seed both settings targets.
        const auto file = StorageFolders::current().applicationFolder().getChildFile ("ZR4-Edit.settings");
        addXmlFile ("settings", file);
        addXmlFile ("settings_roundtrip", file);
    }

    // The window-state target's first byte picks the displays and the window's shape; the rest is the state.
    for (const auto& [displays, state] : { std::pair<char, const char*>{ 0, "fs 0 0 1024 647" },
                                           { 1, "100 80 1024 677" },
                                           { 2, "-1200 300 1400 900" },
                                           { 5, "fs 0 0 4000 3000" } })
    {
        // For example, {1, "100 80 1024 677"} gives the byte 1 followed by that text, 16 bytes in
        // all.
        const auto seed = std::string (1, displays) + state;
        seeds.add ("window_state", seed.data(), seed.size());
    }

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Language texts written through juce::PropertiesFile as XML. The seed therefore has the shape
    // JUCE's writer gives, with one empty value and one value beyond ASCII.
    const auto language = scratch.getChildFile ("english.laxml");
    {
        juce::PropertiesFile file (language, options);
        file.setValue ("PROMPT_YES", "Ja");
        file.setValue ("PROMPT_OK", "");
        file.setValue ("PROMT_BYPASS_MODE_TITLE", juce::String::fromUTF8 ("Umgehen/\xc3\x9c"
                                                                          "berbr\xc3\xbc"
                                                                          "cken"));
        // Saved inside the block, so the file is complete on disk before it is read back after the
        // PropertiesFile is gone.
        file.save();
    }
    addXmlFile ("language_texts", language);
    StorageFolders::restore();

    // Two feeds whose download, notes and end-of-life addresses and flags are set the other way
    // round. Each is added as its UTF-8 bytes.
    for (const auto& feed :
         { UpdateFeedStandIn::makeFeed ("1.2.3", true, false, "https://example.invalid/setup.exe",
                                        "https://example.invalid/notes.html", {}),
           UpdateFeedStandIn::makeFeed ("0.9.0", false, true, {}, {}, "https://example.invalid/eol.html") })
        addXml ("update_feed", juce::MemoryBlock (feed.toRawUTF8(), feed.getNumBytesAsUTF8()));

    // What the guard passes beyond the shape JUCE's writer gives: comments, CDATA, references, line ends.
    for (const char* text :
         { "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- x -->\r\n<a\tb = \"&lt;&#x1F3B8;&#10;\"\r\n"
           "c=\"x > y\">t<!--c--><![CDATA[<d>]]>&amp;<e/></a>\n<!-- end -->",
           "<PROPERTIES><VALUE name=\"k\"><state a=\"1\"><b/>text</state></VALUE></PROPERTIES>",
           // Single-quoted values, each quote inside the other, instructions before and after the root: what a
           // settings file edited by hand and a feed with a stylesheet hold.
           "<?xml version='1.0'?>\n<?xml-stylesheet type='text/xsl' href=\"f.xsl\"?>\n<!-- c -->\n"
           "<PROPERTIES><VALUE name='EXCHANGE_ORIGIN' val='http://h/?a=1&amp;b=\"2\"'/>"
           "<VALUE name=\"K\" val=\"it's\"/></PROPERTIES>\n<!-- added by hand -->\n<?end x?>\n",
           "<?a?><rss><VERSION major='2' minor=\"0\" eol='t'/><x y='<'/></rss><?b -- ?>",
           // "--" inside comments, which JUCE ends at their first "-->" wherever it stands, as people write them
           // by hand; and comments that their own opening does not close.
           "<!-- a -- b ---><PROPERTIES><!-- <c/> -- --><VALUE name=\"A\" val=\"1\"/>x<!-- -- >y -->z<!--->-->"
           "</PROPERTIES>\n<!-- ---- added by hand ---- -->\n",
           "<a><!--></a>-->", "<a>x<!---></a>--><b/></a>" })
        seeds.add ("xml_guard", text, std::strlen (text));
}

juce::String repeated (const char* text, int times)
{
    return juce::String::repeatedString (text, times);
}

/** Texts nested 24,000 to 50,000 levels deep, which every reader of XML must refuse before parsing. */
void writeXmlNesting (SeedWriter& seeds)
{
    // The first text opens 30,000 elements and closes them all. The second opens 40,000 that never
    // close, each with "/>" inside a quoted value, which a scan that ignores quotes would take as
    // closed. The third nests 50,000 such elements under a feed root.
    const juce::String nested[] = {
        repeated ("<a>", 30000) + repeated ("</a>", 30000),
        "<r>" + repeated ("<a b='/>'>", 40000),
        "<?xml version=\"1.0\"?><rss><VERSION major=\"9\"/>" + repeated ("<x c=\"/>\">", 50000) + "</rss>",
        // JUCE ends the name before the euro sign, finds no '=' and reads the quoted value as markup.
        "<rss><x y" + juce::String::fromUTF8 ("\xe2\x82\xac") + "=\"" + repeated ("<a>", 24503) +
            "\" z=\"<!--\"/></rss>",
        "<?xml-stylesheet href='s'?><rss><x y" + juce::String::fromUTF8 ("\xe2\x82\xac") + "='" +
            repeated ("<a>", 24503) + "' z='<!--'/></rss><?x?>",
        "<rss><x y '" + repeated ("<a>", 24503) + "' z='<!--'/></rss>",
    };

    // Six texts for each of seven targets gives 42 seeds, so every XML reader gets each nested
    // text.
    for (const auto* target : { "update_feed", "layout_xml", "skin_description", "settings", "settings_roundtrip",
                                "language_texts", "xml_guard" })
        for (const auto& text : nested)
            seeds.add (target, text.toRawUTF8(), text.getNumBytesAsUTF8());

    // As deep as the guard lets through, for the guard's own target to cross from both sides.
    const auto deepest = repeated ("<a>", maxXmlNesting) + repeated ("</a>", maxXmlNesting);
    // maxXmlNesting levels of "<a>" and "</a>" take 7 bytes per level: 100 levels give 700 bytes.
    seeds.add ("xml_guard", deepest.toRawUTF8(), deepest.getNumBytesAsUTF8());
}

/** Settings and language files whose outer element JUCE's first look would read cut, with a character of two, three
    or four bytes split by the cut (juceFirstLookBytes); files of the most entries, the longest keys and names of
    bytes that are no character, which the settings writer leaves out; and files just under the most bytes a start
    reads, from which it leaves out the last entries. */
void writePropertiesEdges (SeedWriter& seeds)
{
    // Every edge file ends with this tail, two known entries and the closing tag, so a read that
    // gets through has keys to find.
    const std::string texts = "<VALUE name=\"PROMPT_YES\" val=\"Ja\"/><VALUE name=\"KNOB_TRACKING\" val=\"2\"/>"
                              "</PROPERTIES>\n";
    // Pads with 'x' so the character starts at index juceFirstLookBytes - 1, and a cut of
    // juceFirstLookBytes bytes keeps only its first byte. before must be shorter than
    // juceFirstLookBytes - 1.
    const auto crossing = [] (const std::string& before, const std::string& character, const std::string& after)
    { return before + std::string (juceFirstLookBytes - 1 - before.size(), 'x') + character + after; };

    std::vector<std::string> files;

    // Characters of two, three and four bytes, each placed in turn in an attribute in double and
    // in single quotes, a comment, an instruction and a value.
    for (const std::string character : { "\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x8e\xb8" })
    {
        files.push_back (crossing ("<PROPERTIES note=\"", character, "\">" + texts));
        files.push_back (crossing ("<PROPERTIES note='", character, "'>" + texts));
        files.push_back (crossing ("<!-- ", character, " -->\n<PROPERTIES>" + texts));
        files.push_back (crossing ("<?xml version=\"1.0\"?>\n<?note ", character, " ?>\n<PROPERTIES>" + texts));
        files.push_back (crossing ("<PROPERTIES><VALUE name=\"NOTE\" val=\"", character, "\"/>" + texts));
    }

    std::string many = "<PROPERTIES>";
    // 1000 entries, NOTE_0 to NOTE_999, with empty values, followed by the two entries of texts.
    for (int i = 0; i < 1000; ++i)
        many += "<VALUE name=\"NOTE_" + std::to_string (i) + "\" val=\"\"/>";

    files.push_back (many + texts);
    // A key of 100 bytes.
    files.push_back ("<PROPERTIES><VALUE name=\"" + std::string (100, 'K') + "\" val=\"\"/>" + texts);
    files.push_back ("<PROPERTIES><VALUE name=\"MRU_DIRECTORY\" val=\"/home/Ger\xed\xa0\x80t\"/>"
                     "<VALUE name=\"MIDI_IN\" val=\"USB \xf4\x90\x80\x80\"/>" +
                     texts);

    // Files edited by hand to just under 512 KiB, which a start reads, and which JUCE's writer takes past it: its CR LF
    // line ends, its indentation, "val" on a line of its own after a long key, references for characters beyond ASCII.
    for (const auto& [key, pattern] :
         { std::pair<std::string, std::string>{ "NOTE_", "Amp settings, lead channel. " },
           { "NOTE_ABOUT_THE_RIG_AS_SET_UP_FOR_THE_SPRING_TOUR_NO_", "R\xc3\xa9glage caf\xc3\xa9, 5 \xe2\x82\xac. " } })
    {
        const std::string end = "</PROPERTIES>\n";
        // An indented file that opens with a MIDI_IN value of 385 bytes; the entries after it have
        // values of 540 to 548 bytes, depending on i % 9.
        std::string full = "<PROPERTIES>\n  <VALUE name=\"MIDI_IN\" val=\"" + std::string (385, 'M') + "\"/>\n";

        for (int i = 0; i < 900; ++i)
        {
            std::string value;
            // Adds whole copies of pattern while they fit, then resize pads with 'x'. With the
            // 28-byte "Amp settings, lead channel. " and i = 0, 19 copies make 532 bytes and 8 'x'
            // bring the value to 540.
            while (value.size() + pattern.size() <= (size_t) (540 + i % 9))
                value += pattern;

            value.resize ((size_t) (540 + i % 9), 'x');
            const auto line = "  <VALUE name=\"" + key + std::to_string (i) + "\" val=\"" + value + "\"/>\n";

            // Stops at the first line that would take the file and its end tag past
            // maxXmlTextBytes, so each file stays just within it.
            if (full.size() + line.size() + end.size() > maxXmlTextBytes)
                break;

            full += line;
        }

        files.push_back (full + end);
    }

    // Every edge file goes to each of these four targets.
    for (const auto* target : { "settings", "settings_roundtrip", "language_texts", "xml_guard" })
        for (const auto& text : files)
            seeds.add (target, text.data(), text.size());
}

/** The exchange stand-in's answers, a row of them, and replies nested too deeply to be read. */
void writeExchange (SeedWriter& seeds)
{
    ExchangeStandIn standIn;
    // If the exchange server does not start, no exchange seeds are written at all, including the
    // nested replies below.
    if (! standIn.start())
        return;

    const auto add = [&seeds] (const char* target, const juce::String& text)
    { seeds.add (target, text.toRawUTF8(), text.getNumBytesAsUTF8()); };

    for (const auto* body : { "terms=&field=0&setup=0&product=4&searchType=preset&itemsPerPage=15&pageNumber=1",
                              "terms=&field=0&setup=0&product=4&searchType=cab&itemsPerPage=0&pageNumber=1" })
    {
        // A preset search with 15 rows per page and a cab search with itemsPerPage=0. Each reply
        // is fetched with a bound of 1 << 22, which is 4,194,304 bytes.
        const auto reply = WebRequest (standIn.getOrigin() + "vyr-edit/search2.php", body).fetch (1 << 22);
        juce::String text;
        if (! reply.isOk() || ! reply.getText (text))
            continue;

        add ("exchange_reply", text);
        // The first row of results, written back as JSON on one line, seeds the item target.
        add ("exchange_item", juce::JSON::toString (juce::JSON::parse (text)["results"][0], true));
    }

    // Replies nested 30,000 and 50,000 arrays deep, the first also holding a single-quoted string,
    // followed by a page of 20,001 empty rows under a count of 2000.
    add ("exchange_reply", R"({"totalResults": 0, "x": '"', "r": )" + repeated ("[", 30000) + "]}");
    add ("exchange_reply", R"({"totalResults": 1, "results": )" + repeated ("[", 50000) + "]}");
    add ("exchange_reply", R"({"totalResults": 2000, "results": [)" + repeated ("{},", 20000) + "{}]}");
    // An item with numbers out of range for an integer, a name written as a surrogate pair escape,
    // and a nested array.
    add ("exchange_item", R"({"id": 1e300, "downloads": -9223372036854775809, "name": "\ud83c\udfb8", "t": [[1]]})");
    add ("exchange_item", R"({"x": ')" + repeated ("{", 30000) + "'}");
}

void writeUpdateNotes (SeedWriter& seeds)
{
    // Plain notes, an error page, and text with multi-byte characters, CR LF, tabs and control
    // bytes.
    for (const char* text : { "ZR4-Edit 1.8.0\n\n- Faster preset manager.\n- Fixed the tuner.\n",
                              "<html><body><h1>404 Not Found</h1></body></html>",
                              "Caf\xc3\xa9 \xe2\x82\xac 5\r\n\tTabs and\x7f control\x01 characters" })
        seeds.add ("update_notes", text, std::strlen (text));
}

void writeVirtualUnitMemory (SeedWriter& seeds)
{
    // The memory of a fresh engine for each model, as saveMemory returns it.
    for (int model : { modelZr4, modelZr4MkII })
        seeds.add ("virtual_unit_memory", VirtualUnitEngine (model).saveMemory());
}

void writeInterprocessRecords (SeedWriter& seeds)
{
    InterprocessStatusRecord record;
    // Thirteen words. The last is filled with the check value of the first encoding, where that
    // word was still 0, and the record is then encoded again.
    record.words = { 2, 1, 1, 10, 20, 30, 40, 50, 60, 70, 80, 123456, 0 };
    auto bytes = record.toBytes();
    record.words[12] =
        (std::int32_t) InterprocessStatusRecord::checkValue (static_cast<const std::uint8_t*> (bytes.getData()));
    bytes = record.toBytes();
    seeds.add ("interprocess_record", bytes);

    // The same record twice in a row, for a reader given more than one.
    auto two = bytes;
    two.append (bytes.getData(), bytes.getSize());
    seeds.add ("interprocess_record", two);
}
} // namespace
} // namespace zr4

int main (int argc, char** argv)
{
    // Exactly one argument, the folder; anything else prints the usage and exits with 2.
    if (argc != 2)
    {
        std::cerr << "usage: zr4_fuzz_seeds <folder>\n";
        return 2;
    }

    // The GUI initialiser stays in scope across every writer below.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative name is taken from the current directory, while an absolute path stands as given.
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // A temporary file name used as a folder for the files the writers make and read back; it is
    // removed with its contents at the end.
    juce::TemporaryFile scratch;
    scratch.getFile().createDirectory();

    // Each target's seeds are numbered in the order these calls add them, so changing the order
    // renumbers the files.
    zr4::SeedWriter seeds (root);
    zr4::writeReplies (seeds);
    zr4::writeDumps (seeds);
    zr4::writeStoredData (seeds, scratch.getFile());
    zr4::writeXml (seeds, scratch.getFile());
    zr4::writeXmlNesting (seeds);
    zr4::writePropertiesEdges (seeds);
    zr4::writeExchange (seeds);
    zr4::writeUpdateNotes (seeds);
    zr4::writeVirtualUnitMemory (seeds);
    zr4::writeInterprocessRecords (seeds);

    scratch.getFile().deleteRecursively();
    std::cout << "seeds written to " << root.getFullPathName() << "\n";
    return 0;
}
