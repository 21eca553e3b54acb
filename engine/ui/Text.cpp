/*
 * Registers a label's own fields, then leaves the rest to the graphic's shared description.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Name("Text");
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    DescribeGraphic(t);
}

}  // namespace engine
