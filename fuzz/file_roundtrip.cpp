// Fuzz target: loading and saving. Bytes load as the lines the line-break rules give, with the
// CR LF style exactly when a CR occurs; Text() and a save to disk give the bytes those rules
// predict; a file whose breaks are all CR LF or all LF and that ends with a break comes back
// byte for byte; and a load from the file equals the load from memory.
#include "FuzzSupport.h"
#include "LineBreakRules.h"
#include "SynEditTextBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = linebreaks::ExpectedLines(bytes);
    const std::string saved = linebreaks::ExpectedSave(bytes);

    syn::TSynEditStringList list;
    list.LoadFromBytes(bytes);
    FUZZ_CHECK(list.Count() == static_cast<int>(expected.size()), "the number of lines");
    for (int i = 0; i < list.Count(); ++i)
        FUZZ_CHECK(list.Get(i) == expected[static_cast<std::size_t>(i)], "a line's bytes");
    const bool sawCr = bytes.find('\r') != std::string_view::npos;
    FUZZ_CHECK((list.LineBreakStyle() == syn::TLineBreakStyle::CRLF) == sawCr, "the break style");
    FUZZ_CHECK(list.Text() == saved, "Text() is not what the rules predict");
    if (linebreaks::SavesBackUnchanged(bytes))
        FUZZ_CHECK(list.Text() == bytes, "a clean file does not come back byte for byte");
    FUZZ_CHECK(!list.Modified() && !list.CanUndo(), "a load is not a clean state");

    // Through the disk: load the file, save it under another name, read that back.
    const std::string input = fuzzsupport::ScratchDir() + "/input.j";
    const std::string output = fuzzsupport::ScratchDir() + "/output.j";
    fuzzsupport::WriteFile(input, bytes);
    syn::TSynEditStringList fromFile;
    fromFile.SetText("something else");
    fromFile.LoadFromFile(input);
    FUZZ_CHECK(fromFile.Text() == saved, "a load from the file differs from the rules");
    FUZZ_CHECK(fromFile.LineBreakStyle() == list.LineBreakStyle(), "the style from the file");
    fromFile.SaveToFile(output);
    FUZZ_CHECK(fuzzsupport::ReadFile(output) == saved, "the saved file is not the predicted bytes");
    return 0;
}
