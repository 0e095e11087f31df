// Decorations: layers replaced by their owners, marks that follow their lines, and the lines
// repainted when a layer changes.
#include "EditorScript.h"

#include <gtest/gtest.h>

namespace syn::test {
namespace {

// On "a b c" the b is start 3, end 4: columns count from 1 and the end is one past the last
// character marked.
TSynDecoration mark(int line, int start, int end, TSynDecorationKind kind, std::string text = {})
{
    return {line, start, end, kind, std::move(text)};
}

// Keeps the order the layer hands out, without sorting, so the expectations check that order as
// well as the lines.
std::vector<int> linesOf(const TSynEdit& editor, TSynDecorationLayer layer)
{
    std::vector<int> lines;
    for (const TSynDecoration& d : editor.Decorations().Layer(layer))
        lines.push_back(d.Line);
    return lines;
}

TEST(Decorations, FollowTheirLinesAndGoWithThem)
{
    TSynEdit editor;
    Load(editor, "|a\nb\nc\nd\ne");
    editor.SetDecorations(
        TSynDecorationLayer::Diagnostics,
        {mark(4, 1, 2, TSynDecorationKind::Error), mark(2, 1, 2, TSynDecorationKind::Warning)});
    // The marks went in as 4, 2 and come back by line.
    EXPECT_EQ(linesOf(editor, TSynDecorationLayer::Diagnostics), (std::vector<int>{2, 4}));
    Press(editor, "{Enter}"); // a line above both
    EXPECT_EQ(linesOf(editor, TSynDecorationLayer::Diagnostics), (std::vector<int>{3, 5}));
    Press(editor, "{Down}{Ctrl+Y}"); // deletes line 3 and the mark on it
    EXPECT_EQ(linesOf(editor, TSynDecorationLayer::Diagnostics), (std::vector<int>{4}));
    editor.SetText("new text");
    EXPECT_TRUE(editor.Decorations().Empty());
}

TEST(Decorations, LayersAreReplacedByTheirOwnersAlone)
{
    TSynEdit editor;
    Load(editor, "|a b c\nd");
    editor.SetDecorations(TSynDecorationLayer::SearchHits,
                          {mark(1, 3, 4, TSynDecorationKind::SearchHit)});
    editor.SetDecorations(TSynDecorationLayer::Diagnostics,
                          {mark(1, 5, 6, TSynDecorationKind::Warning, "w"),
                           mark(1, 1, 2, TSynDecorationKind::Error, "e")});
    // The hit was set first yet comes last, so the order does not depend on which layer was set
    // first. The pointers are read before the layer is replaced below.
    const std::vector<const TSynDecoration*> onLine = editor.Decorations().OnLine(1);
    ASSERT_EQ(onLine.size(), 3u);
    EXPECT_EQ(onLine[0]->Message, "e"); // layer order, then by column
    EXPECT_EQ(onLine[1]->Message, "w");
    EXPECT_EQ(onLine[2]->Kind, TSynDecorationKind::SearchHit);
    EXPECT_EQ(editor.Decorations().Strongest(1)->Kind, TSynDecorationKind::Error);
    EXPECT_EQ(editor.Decorations().Strongest(2), nullptr);

    // An empty list clears this layer alone; the search hit stays and becomes the strongest mark
    // on the line.
    editor.SetDecorations(TSynDecorationLayer::Diagnostics, {});
    EXPECT_EQ(editor.Decorations().OnLine(1).size(), 1u);
    EXPECT_EQ(editor.Decorations().Strongest(1)->Kind, TSynDecorationKind::SearchHit);
}

TEST(Decorations, ChangingALayerRepaintsTheLinesItWasAndIsOn)
{
    TSynEdit editor;
    Load(editor, "|1\n2\n3\n4\n5\n6\n7\n8");
    std::vector<std::pair<int, int>> repaints;
    // Connected after Load, so that only the repaints caused below are recorded.
    const TConnection connection = editor.OnInvalidate.Connect(
        [&](int first, int last) { repaints.emplace_back(first, last); });
    editor.SetDecorations(TSynDecorationLayer::Diagnostics,
                          {mark(3, 1, 2, TSynDecorationKind::Error)});
    editor.SetDecorations(TSynDecorationLayer::Diagnostics,
                          {mark(6, 1, 2, TSynDecorationKind::Error)});
    editor.InvalidateLines(8, 8);
    EXPECT_EQ(repaints, (std::vector<std::pair<int, int>>{{3, 3}, {3, 6}, {8, 8}}));
}

} // namespace
} // namespace syn::test
