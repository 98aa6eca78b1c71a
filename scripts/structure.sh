#!/bin/sh
# The structure figures of the product code, one summary line each:
#   arrows    includes from a file of one editor/ folder of a header of
#             another (one per file and header);
#   upward    those arrows that run against the layer order in editor/LAYERS
#             (a folder including a folder listed above it);
#   loops     include loops that span two or more editor/ folders: each
#             set of units (a header with its source) that reach one
#             another through includes;
#   loopfiles the files of those units;
#   literals  bare key and command code literals in the code (comments and
#             strings left out) of editor/, dirtool/, helpview/ and common/,
#             outside the files allowed in structure.limits: hexadecimal
#             0x1xx, 0x2xx, 0x4xx, 0x8xx, 0x10xx, 0x2xxx and 0x4000, with or
#             without leading zeros. A literal that defines a name (an
#             enumerator, a const or constexpr) is not bare.
# --check exits 1 when a figure is above its limit in structure.limits.
# Plain sh and POSIX awk: it runs on a bare Debian.
#
#   structure.sh [--check] [--list] [--root DIR] [--limits FILE]
#     --list    also every upward include and every literal, with its place
#     --root    the tree to measure (default: the checkout holding this script)
#     --limits  the limits file (default: structure.limits beside this script)
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
limits=$here/structure.limits
check=0
list=0
while [ $# -gt 0 ]; do
    case $1 in
    --check) check=1 ;;
    --list) list=1 ;;
    --root) [ $# -ge 2 ] || { echo "structure: --root needs a folder" >&2; exit 2; }
            root=$2; shift ;;
    --limits) [ $# -ge 2 ] || { echo "structure: --limits needs a file" >&2; exit 2; }
              limits=$2; shift ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "structure: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done

[ -d "$root/editor" ] || { echo "structure: no editor/ folder in $root" >&2; exit 2; }
layers=$root/editor/LAYERS
[ -f "$layers" ] || { echo "structure: no layer file $layers" >&2; exit 2; }
if [ "$check" = 1 ] && [ ! -f "$limits" ]; then
    echo "structure: no limits file $limits" >&2; exit 2
fi
[ -f "$limits" ] || limits=/dev/null

cd "$root" || exit 2
trees=""
for t in editor dirtool helpview common; do [ -d "$t" ] && trees="$trees $t"; done

# shellcheck disable=SC2086
find $trees -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' \
        -o -name '*.cpp' \) | LC_ALL=C sort |
LC_ALL=C awk -v layers="$layers" -v limits="$limits" -v check="$check" -v list="$list" '
function fail(msg) { print "structure: " msg > "/dev/stderr"; failed = 1; exit 2 }

# The path with "." and ".." steps taken out; "" when it leaves the tree.
function normal(p,   n, part, i, out, k, stack) {
    n = split(p, part, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (k == 0) return ""; k--; continue }
        stack[++k] = part[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") stack[i]
    return out
}

function dirname(p) { return sub(/\/[^\/]*$/, "", p) ? p : "." }

# The editor folder of an editor/ file: editor/ui/menu.cpp -> ui.
function folder(p,   part) {
    if (split(p, part, "/") < 3) return "."
    return part[2]
}

# A line of code with its comments, strings and character literals blanked;
# inComment carries a block comment over to the next line.
function code(s,   out, c, q) {
    out = ""
    while (s != "") {
        if (inComment) {
            if (!(q = index(s, "*/"))) return out
            s = substr(s, q + 2); inComment = 0; out = out " "
            continue
        }
        if (!match(s, openers)) return out s
        out = out substr(s, 1, RSTART - 1)
        c = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
        if (c == "//") return out
        if (c == "/*") { inComment = 1; continue }
        while (s != "") {
            q = substr(s, 1, 1); s = substr(s, 2)
            if (q == "\\") { s = substr(s, 2); continue }
            if (q == c) break
        }
        out = out " "
    }
    return out
}

# Whether hexadecimal digits (leading zeros taken off) are a code value.
function isCode(d) {
    sub(/^0+/, "", d)
    return d ~ /^[1248][0-9A-Fa-f][0-9A-Fa-f]$/ || d ~ /^10[0-9A-Fa-f][0-9A-Fa-f]$/ ||
           d ~ /^2[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$/ || d == "4000"
}

# Whether the text before a literal on its line gives it a name: an
# enumerator ("Name = ") or a constant ("constexpr T Name = ", "const T
# Name = "). Such a literal is a definition, not a bare use.
function definesName(head) {
    return head ~ /^[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*$/ ||
           head ~ /(^|[^A-Za-z0-9_])(constexpr|const)[ \t][^=;]*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*$/
}

function literals(f, n, s,   rest, before, tok, done, head) {
    rest = s
    done = 0
    while (match(rest, /0[xX][0-9A-Fa-f]+/)) {
        before = RSTART > 1 ? substr(rest, RSTART - 1, 1) : " "
        tok = substr(rest, RSTART, RLENGTH)
        head = substr(s, 1, done + RSTART - 1)
        done += RSTART + RLENGTH - 1
        rest = substr(rest, RSTART + RLENGTH)
        sub(/^[uUlL]+/, "", rest)
        if (before ~ /[A-Za-z0-9_.]/ || rest ~ /^[A-Za-z0-9_.]/) continue
        if (!isCode(substr(tok, 3))) continue
        if (definesName(head)) continue
        literalCount++
        if (!(dirname(f) in perDir)) dirOrder[++dirs] = dirname(f)
        perDir[dirname(f)]++
        if (list) literalAt[literalCount] = f ":" n ": " tok
    }
}

# Tarjan: the strongly connected sets of the graph of editor units.
function connect(v,   i, w) {
    index_[v] = low[v] = ++visits
    stack[++depth] = v; onStack[v] = 1
    for (i = 1; i <= outs[v]; i++) {
        w = out[v, i]
        if (!(w in index_)) { connect(w); if (low[w] < low[v]) low[v] = low[w] }
        else if (onStack[w] && index_[w] < low[v]) low[v] = index_[w]
    }
    if (low[v] != index_[v]) return
    sets++; setSize[sets] = 0
    do {
        w = stack[depth--]; onStack[w] = 0
        member[sets, ++setSize[sets]] = w; setOf[w] = sets
    } while (w != v)
}

# One shortest loop through unit s inside its set: the include that leads
# from each unit to the next.
function loopThrough(s,   head, tail, q, v, i, w, from, seen, path) {
    head = tail = 1; q[1] = s
    while (head <= tail) {
        v = q[head++]
        for (i = 1; i <= outs[v]; i++) {
            w = out[v, i]
            if (setOf[w] != setOf[s]) continue
            if (w == s) {
                path = "      " via[v, s] "\n"
                for (; v != s; v = from[v]) path = "      " via[from[v], v] "\n" path
                return path
            }
            if (!(w in seen)) { seen[w] = 1; from[w] = v; q[++tail] = w }
        }
    }
    return ""
}

BEGIN {
    openers = "//|/[*]|[\"\047]"
    while ((r = getline line < layers) > 0) {
        sub(/#.*/, "", line)
        if (split(line, word, " ") == 0) continue
        if (word[1] in rankOf) fail("folder " word[1] " is twice in " layers)
        layerName[++layerCount] = word[1]; rankOf[word[1]] = 0
    }
    if (r < 0) fail("cannot read " layers)
    # Listed highest first: the lowest folder has rank 1.
    for (i = 1; i <= layerCount; i++) rankOf[layerName[i]] = layerCount - i + 1
    while ((r = getline line < limits) > 0) {
        sub(/#.*/, "", line)
        n = split(line, word, " ")
        if (n == 0) continue
        if (word[1] == "allow" && n == 2) allowed[word[2]] = 1
        else if (n == 2 && word[1] ~ /^(arrows|upward|loops|loopfiles|literals)$/ && word[2] ~ /^[0-9]+$/)
            limit[word[1]] = word[2] + 0
        else fail("cannot read the line \"" line "\" of " limits)
    }
    if (r < 0) fail("cannot read " limits)
}

# A unit is a header with its source: the files of one folder that share a
# name but for the ending. Loops are looked for between units, as a header
# never includes its own source.
{
    file[++files] = $0; known[$0] = 1
    u = $0; sub(/\.[^.\/]*$/, "", u)
    if (!(u in uid)) { uid[u] = ++units; name[units] = u }
    unitOf[$0] = uid[u]; unitFiles[uid[u]] = unitFiles[uid[u]] " " $0
}

END {
    if (failed) exit 2
    for (f = 1; f <= files; f++) {
        p = file[f]; inEditor = p ~ /^editor\//; inComment = 0; n = 0
        if (inEditor && !((dir = folder(p)) in rankOf))
            fail("folder editor/" dir " is not in " layers)
        while ((r = getline line < p) > 0) {
            n++
            startsInComment = inComment
            s = code(line)
            if (!(p in allowed)) literals(p, n, s)
            if (!inEditor || startsInComment) continue
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
            inc = line; sub(/^[^"<]*["<]/, "", inc); sub(/[">].*/, "", inc)
            # A quoted name is looked for beside the file first, then from
            # the top of the tree (the one include folder).
            t = line ~ /include[ \t]*"/ ? normal(dirname(p) "/" inc) : ""
            if (!(t in known)) t = normal(inc)
            if (!(t in known) || t !~ /^editor\// || (p, t) in edge) continue
            edge[p, t] = 1
            if ((v = unitOf[p]) != (w = unitOf[t]) && !((v, w) in via)) {
                via[v, w] = p " -> " t; out[v, ++outs[v]] = w
            }
            to = folder(t)
            if (to == dir) continue
            arrows++; pair[dir, to]++
            if (rankOf[to] > rankOf[dir]) {
                upward++
                if (list) upwardAt[upward] = p ":" n ": " inc
            }
        }
        close(p)
        if (r < 0) fail("cannot read " p)
    }
    for (i = 1; i <= layerCount; i++) {
        d = layerName[i]
        if (system("test -d \"editor/" d "\"") != 0)
            fail("folder editor/" d " of " layers " does not exist")
    }

    print "Include arrows between editor folders (^ runs against editor/LAYERS):"
    for (i = 1; i <= layerCount; i++)
        for (j = 1; j <= layerCount; j++)
            if ((layerName[i], layerName[j]) in pair)
                printf "  %-8s -> %-8s %4d%s\n", layerName[i], layerName[j],
                       pair[layerName[i], layerName[j]], (i > j ? " ^" : "")
    if (list) for (i = 1; i <= upward; i++) print "  ^ " upwardAt[i]

    for (u = 1; u <= units; u++) if (name[u] ~ /^editor\// && !(u in index_)) connect(u)
    print "Include loops over two or more editor folders:"
    for (k = 1; k <= sets; k++) {
        if (setSize[k] < 2) continue
        split("", inFolder); folders = 0; first = member[k, 1]
        for (i = 1; i <= setSize[k]; i++) {
            v = member[k, i]
            if (!(folder(name[v]) in inFolder)) { inFolder[folder(name[v])] = 1; folders++ }
            if (name[v] < name[first]) first = v
        }
        if (folders < 2) continue
        loops++
        # The files in name order.
        for (i = 1; i <= setSize[k]; i++) sorted[i] = name[member[k, i]]
        for (i = 2; i <= setSize[k]; i++)
            for (j = i; j > 1 && sorted[j] < sorted[j - 1]; j--) {
                v = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = v
            }
        count = 0; line = ""; last = ""
        for (i = 1; i <= setSize[k]; i++) {
            count += split(unitFiles[uid[sorted[i]]], word, " ")
            d = folder(sorted[i]); base = sorted[i]; sub(/.*\//, "", base)
            if (d != last) { if (line != "") line = line "\n"; line = line "    " d ":"; last = d }
            line = line " " base
        }
        loopFiles += count
        printf "  loop %d: %d files (names without their .h and .cpp endings)\n%s\n", loops, count, line
        # The units of two folders that include each other, the shortest
        # loops to cut; else one loop through the first unit.
        mutual = 0
        for (i = 1; i <= setSize[k]; i++)
            for (j = i + 1; j <= setSize[k]; j++) {
                v = uid[sorted[i]]; w = uid[sorted[j]]
                if (folder(sorted[i]) != folder(sorted[j]) && (v, w) in via && (w, v) in via) {
                    if (!mutual++) print "    each other:"
                    print "      " via[v, w] "  and  " via[w, v]
                }
            }
        if (!mutual) { print "    a loop:"; printf "%s", loopThrough(first) }
    }

    print "Bare code literals by folder:"
    for (i = 1; i <= dirs; i++) printf "  %-22s %5d\n", dirOrder[i], perDir[dirOrder[i]]
    if (list) for (i = 1; i <= literalCount; i++) print "  " literalAt[i]

    figure["arrows"] = arrows + 0; figure["upward"] = upward + 0
    figure["loops"] = loops + 0; figure["loopfiles"] = loopFiles + 0
    figure["literals"] = literalCount + 0
    print "arrows " figure["arrows"] "    include arrows between editor folders"
    print "upward " figure["upward"] "    of them against the layer order"
    print "loops " figure["loops"] "    include loops over two or more editor folders"
    print "loopfiles " figure["loopfiles"] "    files in those loops"
    print "literals " figure["literals"] "    bare key and command code literals"
    if (!check) exit 0
    over = 0
    n = split("arrows upward loops loopfiles literals", names, " ")
    for (i = 1; i <= n; i++) {
        k = names[i]
        if (!(k in limit)) { print "structure: no limit for " k " in " limits > "/dev/stderr"; over = 1 }
        else if (figure[k] > limit[k]) {
            print "structure: " k " is " figure[k] ", above its limit " limit[k] > "/dev/stderr"; over = 1
        } else if (figure[k] < limit[k])
            print "structure: " k " is " figure[k] ", below its limit " limit[k] "; lower the limit to keep the gain"
    }
    exit over
}'
