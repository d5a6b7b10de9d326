// The .X parser: the header, then templates and data objects, from text or binary data,
// compressed or not.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/d3dx8/xfile_lexer.h"
#include "platform/d3dx8/xfile_tree.h"

namespace d3dx8::xfile {

// The limits a file must keep: nested data objects, and nested template members.
constexpr int kMaxObjectDepth = 100;
constexpr int kMaxTemplateDepth = 32;

// Parses the whole data. Templates the data defines go into `templates`, which the document
// keeps; data objects must be of templates known there. Throws ParseError.
std::unique_ptr<Document> Parse(const uint8_t* data, size_t size, std::shared_ptr<Registry> templates);

// The standard templates (D3DRM_XTEMPLATES), parsed once.
std::shared_ptr<const Registry> StandardTemplates();
// Parse over a registry of its own on top of the standard templates.
std::unique_ptr<Document> ParseWithStandardTemplates(const uint8_t* data, size_t size);

}  // namespace d3dx8::xfile
