/*
 * Draws a cell's block as a button tile and makes it both a drag source and a drop target. The
 * tile is the cell grown by the margin. paintButton draws the depot's picture inside that margin,
 * then its overlays, then a border chosen by the down, over and bypassed states. A drag starts on
 * the first mouseDrag of a non-empty tile and ends at mouseUp.
 */
#include "widgets/BlockComponent.h"

#include "model/ImageDepot.h"

#include <cmath>

namespace zr4
{
BlockComponent::BlockComponent (int cellRow, int cellColumn, juce::Rectangle<int> cellArea, int marginWidth,
                                ImageDepot* depot)
    : juce::Button ("BlockComponent")
    , imageDepot (depot)
    , row (cellRow)
    , column (cellColumn)
    , margin (marginWidth)
{
    // Grown by margin on every side so the border fits around the picture: cell (10,10,40,40) with
    // margin 3 becomes (7,7,46,46). Sizes clamp at 0.
    const auto grown = juce::Rectangle<int> (cellArea.getX() - margin, cellArea.getY() - margin,
                                             juce::jmax (0, cellArea.getWidth() + 2 * margin),
                                             juce::jmax (0, cellArea.getHeight() + 2 * margin));
    setDesignBounds (grown);
    setBounds (grown);
}

BlockComponent::~BlockComponent() = default;

void BlockComponent::setIndex (std::uint16_t newBlockId)
{
    // Repaints only on a change; id 0 is an empty cell, drawn with the empty style.
    if (newBlockId == blockId)
        return;

    blockId = newBlockId;
    repaint();
}

void BlockComponent::paintInstanceOverlay (juce::Graphics&, juce::Rectangle<int>) {}

//==============================================================================
void BlockComponent::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    // inner is the picture area inside the margin: a 46-wide tile with margin 3 gives x = 3 and w
    // = 40.
    const int m = margin;
    const int w = juce::jmax (0, getWidth() - 2 * m);
    const int h = juce::jmax (0, getHeight() - 2 * m);
    const juce::Rectangle<int> inner (m, m, w, h);
    // A toggled tile draws as pressed; a drag hovering over it or a highlight draws it as over.
    const bool down = isButtonDown || getToggleState();
    const bool over = isMouseOverButton || dragOver != 0 || highlighted != 0;
    const auto& style = blockId != 0 ? effectBlockStyle : emptyBlockStyle;

    auto drawScaled = [this, &g] (const juce::Image& image, juce::Rectangle<int> into)
    { displayImages.draw (g, image, into.toFloat()); };

    if (blockId != 0)
    {
        if (auto* set = imageDepot != nullptr ? imageDepot->findImageSet (blockId) : nullptr)
        {
            // A bypassed block keeps its bypassed picture in every look; only the border tells Over and Down.
            const auto& image =
                engaged == 0 ? set->iconBypassed : (down ? set->iconDown : (over ? set->iconOver : set->icon));
            g.setOpacity (1.0f);
            drawScaled (image, inner);
        }

        if (xyOverlayShown != 0 && imageDepot != nullptr)
        {
            // The X or Y marker sits at the margin's corner, dimmed to 40% while the block is
            // bypassed.
            const auto& marker = xyState == 0 ? imageDepot->xStateOverlay : imageDepot->yStateOverlay;
            g.setOpacity (engaged == 0 ? 0.4f : 1.0f);
            displayImages.drawAt (g, marker, m, m);
            g.setOpacity (1.0f);
        }

        paintInstanceOverlay (g, inner);

        if (engaged == 0 && showBypassIcon == 1 && style.bypassIcon.isValid())
            drawScaled (style.bypassIcon, inner);
    }
    else
    {
        // The empty tile's label starts at (1,1), not at the margin.
        const juce::Rectangle<int> label (1, 1, w, h);
        if (style.icon.isValid())
        {
            g.setOpacity (1.0f);
            drawScaled (style.icon, label);
        }

        if (style.hasFont != 0 && style.text.isNotEmpty())
        {
            g.setFont (style.font.withHeight ((float) style.fontSize));
            g.setColour (juce::Colour (isMouseOverButton ? style.fontColorOver : style.fontColor));
            // At most two lines, with no horizontal squashing.
            g.drawFittedText (isMouseOverButton ? style.textOver : style.text, label, style.justify, 2, 1.0f);
        }
    }

    // Down outranks over, and over outranks bypassed, so a pressed bypassed block shows the down
    // border.
    int b = style.borderWidth;
    auto colour = style.borderColor;
    if (down)
    {
        b = style.borderWidthDown;
        colour = style.borderColorDown;
    }
    else if (over)
    {
        b = style.borderWidthOver;
        colour = style.borderColorOver;
    }
    else if (blockId != 0 && engaged == 0)
    {
        b = style.borderWidthBypassed;
        colour = style.borderColorBypassed;
    }

    // The border is drawn b pixels outward from inner: margin 3 and border 2 give edge 1 and a
    // rectangle (1,1) of w+4 by h+4.
    const int edge = juce::jmax (0, m - b);
    g.setColour (juce::Colour (colour));
    g.drawRect (juce::Rectangle<int> (edge, edge, w + 2 * b, h + 2 * b), b);

    if (blockId != 0 && warning == 1)
        paintWarning (g, { edge + b, edge + b, w, h });
}

void BlockComponent::paintWarning (juce::Graphics& g, juce::Rectangle<int> r)
{
    if (imageDepot != nullptr && imageDepot->warningOverlay.isValid())
    {
        const auto& image = imageDepot->warningOverlay;
        const int iw = image.getWidth(), ih = image.getHeight();
        // Centred across, and a sixth of the spare height from the top: a 40x40 area and a 16x16
        // mark give x+12, y+4.
        displayImages.drawAt (g, image, r.getX() + (int) (r.getWidth() / 2.0 - iw / 2.0 + 0.5),
                              r.getY() + (int) (r.getHeight() / 6.0 - ih / 6.0 + 0.5));
        return;
    }

    // Without the skin's mark the tile still has to say that the unit switched the block off.
    const float d = (float) juce::jmin (r.getWidth() - 3, r.getHeight() - 3);
    const auto centre = r.toFloat().getCentre();
    // k puts the line's ends on the ring at 45 degrees: d = 37 gives k ≈ 13.08.
    const float k = (d / 2.0f) * std::sqrt (2.0f) / 2.0f;
    g.setColour (juce::Colour (0xffff0000));
    g.drawEllipse (centre.x - d / 2.0f, centre.y - d / 2.0f, d, d, 3.0f);
    g.drawLine (centre.x - k, centre.y - k, centre.x + k, centre.y + k, 3.0f);
}

//==============================================================================
void BlockComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    juce::Button::mouseDrag (e);

    // An empty tile still gets the button's own drag handling but never starts a drag.
    if (blockId == 0)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    // dragging lets a gesture start only one drag; mouseUp resets it.
    if (dragging == 0)
    {
        container->startDragging (dragDescription, this, juce::ScaledImage(), false);
        dragging = 1;
        beginDrag();
    }
    updateDragCursor();
}

void BlockComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Button::modifierKeysChanged (modifiers);
    // During a drag, a modifier change updates the cursor at once, without waiting for a mouse
    // move.
    if (dragging == 1)
        updateDragCursor();
}

void BlockComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (e.mods.isPopupMenu())
        showContextMenu();
    dragging = 0;
}

//==============================================================================
bool BlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // A tile never accepts its own drag.
    return details.sourceComponent.get() != this;
}

void BlockComponent::itemDragEnter (const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return;

    setHoveredBlock();
    dragOver = 1;
    repaint();
}

void BlockComponent::itemDragMove (const SourceDetails& details)
{
    // Only enter marks the hovered block; move just restores the highlight when it is off, and
    // exit clears both.
    if (details.sourceComponent.get() == this || dragOver == 1)
        return;

    dragOver = 1;
    repaint();
}

void BlockComponent::itemDragExit (const SourceDetails& details)
{
    if (details.sourceComponent.get() == this)
        return;

    clearHoveredBlock();
    dragOver = 0;
    repaint();
}
} // namespace zr4
