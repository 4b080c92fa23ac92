"""The product's targets of a cmake --graphviz file, grouped by their layer: a graphviz file on
stdout. Usage: architecture_graph.py TARGETS.dot ORLENTA_LAYERS.cmake (scripts/architecture-graph.sh)."""
import re
import sys

# Lowest first; each cluster is drawn with its folders.
LAYERS = ["core", "host", "sheet", "app", "toolkit", "ui", "addin", "loader", "sheet-program",
          "calc", "calc-program", "cli", "batch", "python"]
# Outside libraries drawn, by the name the build links them with.
OUTSIDE = {"Qt": "Qt 6", "UNO": "UNO (LibreOffice)", "pugixml::pugixml": "pugixml",
           "PkgConfig::LIBZIP": "libzip"}


def outside_name(name):
    if name.startswith("Qt6::"):
        return OUTSIDE["Qt"]
    if "libuno_" in name:
        return OUTSIDE["UNO"]
    return OUTSIDE.get(name)


def main(graph_file, table_file):
    table = open(table_file, encoding="utf-8").read()
    layer = dict(re.findall(r'set\(ORLENTA_LAYER_OF_(\S+) "([^"]*)"\)', table))
    folder = dict(re.findall(r'set\(ORLENTA_FOLDER_OF_(\S+) "([^"]*)"\)', table))
    graph = open(graph_file, encoding="utf-8").read()
    label = dict(re.findall(r'"(node\d+)" \[ label = "([^"]*)"', graph))
    shape = dict(re.findall(r'"(node\d+)" \[ label = "[^"]*", shape = (\w+)', graph))
    edges = re.findall(r'"(node\d+)" -> "(node\d+)"', graph)
    node_of = {name: node for node, name in label.items()}

    def drawn(node):
        name = label[node]
        if name in layer:
            return name if layer[name] in LAYERS else None
        return outside_name(name)

    out = ['digraph "Orlenta" {', '  graph [rankdir=TB, fontname="Helvetica", fontsize=11, '
           'nodesep=0.25, ranksep=0.45, label="Orlenta: the targets of the build by layer; an '
           'arrow is a link (links implied by others left out); rounded: an executable, double '
           'border: a shared library", labelloc=t];',
           '  node [fontname="Helvetica", fontsize=10, style=filled, fillcolor=white];',
           '  edge [color="#555555", arrowsize=0.6];']
    present = {drawn(node) for node in label} - {None}
    for index, name in enumerate(LAYERS):
        members = sorted(t for t in present if layer.get(t) == name)
        if not members:
            continue
        folders = sorted({folder[t] for t in members})
        out.append(f'  subgraph cluster_{index} {{')
        out.append(f'    label="{name}: {" ".join(folders)}"; style=filled; fillcolor="#f2f2f2"; '
                   'color="#999999"; fontsize=10;')
        for target in members:
            kind = shape.get(node_of[target])
            peripheries = 2 if kind == "doubleoctagon" else 1
            style = ', style="filled,rounded", fillcolor="#dde8f5"' if kind == "egg" else ""
            out.append(f'    "{target}" [shape=box, peripheries={peripheries}{style}];')
        out.append('  }')
    for name in sorted(set(OUTSIDE.values()) & present):
        out.append(f'  "{name}" [shape=ellipse, style=dashed];')
    seen = set()
    for source, target in edges:
        a, b = drawn(source), drawn(target)
        if a is None or b is None or a == b or a not in layer or (a, b) in seen:
            continue
        seen.add((a, b))
        out.append(f'  "{a}" -> "{b}";')
    out.append('}')
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
