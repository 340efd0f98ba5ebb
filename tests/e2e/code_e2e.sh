#!/usr/bin/env bash
# The code menu in the real program on a virtual X display, driven from outside as a user
# would: a small Python program in three files imported from "Importer plan fra kode…" through
# the folder dialog, its report closed, and the plan saved: one method per function, its calls
# as links, one colour per file. Then a copy of the program with one function taken out is
# compared with the plan, "Merk i brettet" in the comparison page selects what is missing, and
# Delete shows that exactly that method was selected; undone. Last the cells are moved aside
# and "Ordne brettet" puts them back where the import laid them out, as one change that one
# undo takes back and that leaves the plan unsaved. Exits 77 (skipped) only when the X tools
# are not installed.
#
#   code_e2e.sh PATH/TO/virlo PROGRAM-FOLDER
#
# With VIRLO_E2E_SHOTS set to a folder, a screenshot of each stage and the saved plans are left
# there: the imported board and the comparison page among them.
set -euo pipefail

virlo=$(realpath "$1")
program_source=$(realpath "$2")

source "$(dirname "$0")/xsession.sh"

key() {
    xdotool key "$@"
    sleep 0.4
}

# Alt+K opens "Kode"; $1 is the item's access key.
code_menu() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    key alt+k
    key "$1"
}

# Waits for the window $1 to close or hide.
closed() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    fail "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) stayed open"
}

# The folder dialog titled $1: the folder $2 typed into its name box over what stands there,
# and taken with Enter. The import's report has the dialog's title: it is waited for by its id.
choose_folder() {
    local dialog
    dialog=$(window "^$1\$")
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    sleep 0.3
    key ctrl+a
    xdotool type --delay 20 "$2"
    sleep 0.3
    key Return
    closed "$dialog"
}

# The visible window other than the main one whose name matches $1, waited for; empty when
# none came in 20 seconds.
other_window() {
    local found
    for _ in $(seq 200); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$main" |
            head -n 1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
}

# The code menu's item with the access key $1, the folder $3 chosen in its dialog titled $2, and
# the window named like $4 that comes then, activated; sets shown to it.
on_folder() {
    code_menu "$1"
    choose_folder "$2" "$3"
    shown=$(other_window "$4")
    [ -n "$shown" ] || fail "no window '$4' after '$2'"
    xdotool windowactivate --sync "$shown" 2>/dev/null || true
    sleep 0.4
}

# Ctrl+S on a plan that has its file $1: waited for until the file is written anew (the plan
# replaces its file, so its inode or time changes), then copied to $2 beside it.
save_again() {
    local before
    before=$(stat -c '%i %y %s' "$1")
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key ctrl+s
    for _ in $(seq 100); do
        [ "$(stat -c '%i %y %s' "$1" 2>/dev/null)" != "$before" ] && break
        sleep 0.1
    done
    [ "$(stat -c '%i %y %s' "$1" 2>/dev/null)" != "$before" ] || fail "Ctrl+S did not save $1 again"
    sleep 0.3
    cp "$1" "$2"
}

# A saved plan's methods, one "name<TAB>X<TAB>Y" line each, sorted by name.
places_of() {
    LC_ALL=C awk '
        function field(tag) {
            v = $0; sub(".*<" tag ">[ ]*", "", v); sub("</" tag ">.*", "", v); return v
        }
        /<positionX>/ { x = field("positionX") }
        /<positionY>/ { y = field("positionY") }
        /<methodName>/ { print field("methodName") "\t" x "\t" y }' "$1" | LC_ALL=C sort
}
names_of() { places_of "$1" | cut -f1; }
# Its links, one "source -> target" line each, sorted.
links_of() {
    LC_ALL=C sed -n \
        's|.*<linkSource>\(.*\)</linkSource><linkTarget>\(.*\)</linkTarget>.*|\1 -> \2|p' "$1" |
        LC_ALL=C sort
}
keep() {
    if [ -n "${VIRLO_E2E_SHOTS:-}" ]; then cp "$1" "$VIRLO_E2E_SHOTS/"; fi
}

cp -r "$program_source" "$work/bank"
plan="$work/bank.vlp"
start_program
# Room for the whole board in the screenshots.
xdotool windowmove "$main" 20 20 windowsize "$main" 1300 940 2>/dev/null || true
sleep 0.3

# 1. The import: the folder chosen, and the report in a message box of the command's title (a
# refusal would have the program's), closed with Enter.
on_folder i 'Importer plan fra kode' "$work/bank" '^Importer plan fra kode$'
shot 1-import-report
key Return
closed "$shown"
sleep 0.5
shot 2-imported-board

# 2. Saved: one method per definition, named by its qualified name and parameters.
save_as "$plan"
cp "$plan" "$work/1-imported.vlp"
keep "$work/1-imported.vlp"
expected_names=$(printf '%s\n' 'Konto.__init__(self, eier)' 'Konto.sett_inn(self, belop)' \
    'Konto.ta_ut(self, belop)' 'Konto.sjekk_belop(self, belop)' 'apne_konto(eier)' \
    'overfor(fra, til, belop)' 'logg(hendelse, belop)' 'manedsrapport(kontoer)' \
    'sum_saldo(kontoer)' 'formater(total)' 'main()' | LC_ALL=C sort)
imported_names=$(names_of "$work/1-imported.vlp")
[ "$imported_names" = "$expected_names" ] ||
    fail "the imported methods differ: $(diff <(echo "$expected_names") <(echo "$imported_names"))"
# The calls every resolution finds, whatever it makes of calls through other objects.
missing_links=$(LC_ALL=C comm -23 <(printf '%s\n' \
    'Konto.sett_inn(self, belop) -> Konto.sjekk_belop(self, belop)' \
    'Konto.ta_ut(self, belop) -> Konto.sjekk_belop(self, belop)' \
    'overfor(fra, til, belop) -> logg(hendelse, belop)' \
    'manedsrapport(kontoer) -> sum_saldo(kontoer)' \
    'manedsrapport(kontoer) -> logg(hendelse, belop)' \
    'manedsrapport(kontoer) -> formater(total)' 'main() -> apne_konto(eier)' \
    'main() -> overfor(fra, til, belop)' 'main() -> manedsrapport(kontoer)' | LC_ALL=C sort) \
    <(links_of "$work/1-imported.vlp"))
[ -z "$missing_links" ] || fail "links missing from the import: $missing_links"
colours=$(LC_ALL=C sed -n 's|.*<cellColor>\(.*\)</cellColor>.*|\1|p' "$work/1-imported.vlp" |
    sort -u | wc -l)
[ "$colours" -eq 3 ] || fail "three files should give three colours, not $colours"

# 3. Compared with a copy of the program without sum_saldo: the comparison page opens.
cp -r "$work/bank" "$work/bank-endret"
sed -i '/^def sum_saldo/,/^$/d' "$work/bank-endret/rapport.py"
! grep -q 'def sum_saldo' "$work/bank-endret/rapport.py" || fail "sed left sum_saldo in the copy"
on_folder s 'Sammenlign med kode' "$work/bank-endret" '^Metodeinfo'
shot 3-comparison

# 4. "Merk i brettet", the button after OK, which has the focus, selects the missing method
# and closes the window: Delete asks about that one by its name, and the plan saved after it
# lacks exactly that method. Then undone.
key Tab
key space
closed "$shown"
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3
shot 4-marked
xdotool key Delete
question=$(window '^Bekreft sletting$')
xdotool windowactivate --sync "$question" 2>/dev/null || true
sleep 0.3
shot 5-delete-question
key Return
gone '^Bekreft sletting$'
save_again "$plan" "$work/2-deleted.vlp"
keep "$work/2-deleted.vlp"
deleted=$(LC_ALL=C comm -23 <(echo "$imported_names") <(names_of "$work/2-deleted.vlp"))
[ "$deleted" = 'sum_saldo(kontoer)' ] ||
    fail "the marked methods were not the missing one: '$deleted'"
[ "$(names_of "$work/2-deleted.vlp" | wc -l)" -eq 10 ] || fail "other methods went with it"
xdotool windowactivate --sync "$main" 2>/dev/null || true
key alt+BackSpace

# 5. Every cell moved aside with Shift and the arrows, and saved; "Ordne brettet" lays them out
# again as the import did, as one change of its own that Ctrl+S saves and one undo takes back.
key ctrl+a
for _ in 1 2 3; do key shift+Right; done
key shift+Down
save_again "$plan" "$work/3-moved.vlp"
[ "$(places_of "$work/3-moved.vlp")" != "$(places_of "$work/1-imported.vlp")" ] ||
    fail "Shift and the arrows did not move the cells"
[ "$(names_of "$work/3-moved.vlp")" = "$imported_names" ] ||
    fail "the undo did not bring the method back"
code_menu o
sleep 1
shot 6-arranged
save_again "$plan" "$work/4-arranged.vlp"
keep "$work/4-arranged.vlp"
[ "$(names_of "$work/4-arranged.vlp")" = "$imported_names" ] ||
    fail "Ordne brettet changed the methods"
[ "$(links_of "$work/4-arranged.vlp")" = "$(links_of "$work/1-imported.vlp")" ] ||
    fail "Ordne brettet changed the links"
if [ "$(places_of "$work/4-arranged.vlp")" != "$(places_of "$work/1-imported.vlp")" ]; then
    diff <(places_of "$work/1-imported.vlp") <(places_of "$work/4-arranged.vlp") >&2 || true
    fail "Ordne brettet does not lay the board out as the import did"
fi
# One undo takes the whole layout back.
key alt+BackSpace
save_again "$plan" "$work/5-undone.vlp"
[ "$(places_of "$work/5-undone.vlp")" = "$(places_of "$work/3-moved.vlp")" ] ||
    fail "one undo did not take Ordne brettet back: $(diff <(places_of "$work/3-moved.vlp") \
        <(places_of "$work/5-undone.vlp"))"
# Arranged again on the saved plan, which is then no longer saved: quitting asks, and Enter
# (Ja) saves the layout.
code_menu o
xdotool key alt+f
sleep 0.3
xdotool key a
question=$(window '^Advarsel$')
xdotool windowactivate --sync "$question" 2>/dev/null || true
sleep 0.3
shot 7-quit-question
key Return
for _ in $(seq 100); do kill -0 "$virlo_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$virlo_pid" 2>/dev/null; then fail "the program did not end"; fi
[ "$(places_of "$plan")" = "$(places_of "$work/4-arranged.vlp")" ] ||
    fail "Ja to the question did not save the arranged plan"
echo "code e2e: passed"
