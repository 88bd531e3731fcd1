#!/usr/bin/env perl
# Finds raw control and command ids in the C++ code: an integer literal where the code expects the id of a
# control, a command or a template, which the programs' id headers (control_ids.h) name once instead. It looks at
#   - the arguments of the calls that take an id (tests/tree/control_id_calls.txt: the dialog's item calls, the
#     command calls, the ribbon's, the status bar's, the programs' wrappers), Click(1000), SendCommand(57634)...;
#   - message map entries, {Notify::Clicked, 1000, &CDlg::OnOk};
#   - `case N:` of a switch, and `x == N`, on an id that a command, notification or click handler receives (the
#     function's name or the id's own name says command, control, notify or click);
#   - tables of ids, int kButtons[] = {1001, 1002}, and tables of structures whose field is a command or control
#     id, struct FlaggedCommand { int command; int box; } kFlagged[] = {{2226, 11053}}.
# 0 and negative numbers are never ids. The id headers themselves (control_ids.h) are where the numbers belong.
# A call to a function the file defines itself under an id call's name, which passes no id on (a test's byte writer
# Int(7), Bytes().Int(1).Int(2)), is not an id call; a wrapper whose parameter there is named like an id
# (Btn2(int id, ...)) still is.
#
# usage: check_control_ids.pl SOURCE_DIR               checks every C++ file of the tree, so a new folder is checked too
#        check_control_ids.pl SOURCE_DIR FOLDER...     checks these folders
#        check_control_ids.pl SOURCE_DIR --all [-v]    counts the raw ids of every folder of the tree (-v: lists
#                                                      them too); never fails
# Each offence is printed as file:line: text. The check fails when it finds one.
use strict;
use warnings;

my $root = shift @ARGV or die "usage: check_control_ids.pl SOURCE_DIR [--all [-v] | FOLDER...]\n";
my $here = $0 =~ m{^(.*)/} ? $1 : ".";
my ($all, $verbose) = (0, 0);
my @folders;
for my $arg (@ARGV) {
    if ($arg eq '--all') { $all = 1 }
    elsif ($arg eq '-v') { $verbose = 1 }
    else { push @folders, $arg =~ s{/+$}{}r }
}

# ---- the calls that take ids ----
my %calls;    # name -> [ [min, max, [positions]], ... ]
my %not_on;   # name -> [types]: the call on an object of such a type takes no id
open my $table, '<', "$here/control_id_calls.txt" or die "cannot read $here/control_id_calls.txt: $!\n";
while (<$table>) {
    s/#.*//;
    next unless /\S/;
    my ($name, $arity, $positions) = split;
    if ($name eq 'not-on') {
        push @{ $not_on{$arity} }, $positions;
        next;
    }
    die "control_id_calls.txt line $.: NAME ARGUMENTS POSITIONS expected\n" unless defined $positions;
    my ($min, $max) = $arity eq '*' ? (0, 1e9) : $arity =~ /^(\d+)-(\d+)$/ ? ($1, $2) : ($arity, $arity);
    push @{ $calls{$name} }, [ $min, $max, [ split /,/, $positions ] ];
}
close $table;

# ---- the files ----
# The tree's files as the other checks of the tree list them (tree_files.sh), each C++ source read once.
sub tree_files {
    open my $list, '-|', 'bash', '-c', '. "$1" && tree_files "$2"', 'tree_files', "$here/tree_files.sh", $root
        or die "cannot run $here/tree_files.sh: $!\n";
    my @files = <$list>;
    close $list or die "$here/tree_files.sh failed on $root\n";
    chomp @files;
    my %seen;
    return sort grep { !$seen{$_}++ } @files;
}

my @cpp_files = grep { /\.(cpp|h)$/ && !m{^(build|build-[^/]*)/} } tree_files();
my @sources = grep { !m{(^|/)control_ids\.h$} } @cpp_files;
if (!$all && @folders) {
    my @missing = grep { !-d "$root/$_" } @folders;
    die "no such folder: @missing\n" if @missing;
    my @wanted;
    for my $file (@sources) {
        my $folder = $file =~ m{^(.*)/} ? $1 : '.';
        push @wanted, $file if grep { $folder eq $_ } @folders;
    }
    @sources = @wanted;
}

# ---- reading a source: comments and string literals blanked, lines kept ----
sub blank { my $s = shift; $s =~ s/[^\n]/ /g; return $s }

sub code_of {
    my $text = shift;
    $text =~ s{
        ( //[^\n]* )
      | ( /\*.*?\*/ )
      | ( R"([^(\s]*)\(.*?\)\4" )
      | ( "(?:[^"\\\n]|\\.)*" )
      | ( '(?:[^'\\\n]|\\.)*' )
    }{
        defined $1 ? blank($1) : defined $2 ? blank($2) : defined $3 ? '"' . blank(substr($3, 1, -1)) . '"'
            : defined $5 ? '"' . blank(substr($5, 1, -1)) . '"' : "'" . blank(substr($6, 1, -1)) . "'"
    }gsex;
    return $text;
}

# The text of each C++ file of the tree, read once, and its code (see code_of).
my (%text_of, %code_of);
for my $file (@cpp_files) {
    open my $in, '<', "$root/$file" or next;
    local $/;
    $text_of{$file} = <$in>;
    close $in;
    $code_of{$file} = code_of($text_of{$file});
}

my $literal = qr/\(?\s*(?:0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*\s*\)?/;

sub number_of {
    my $s = shift;
    $s =~ s/[()\s]//g;
    $s =~ s/[uUlL]+$//;
    return $s =~ /^0[xX]/ ? hex($s) : $s + 0;
}

# The offset of the number itself in a literal found at $at, which may start with the spaces, line ends and
# parenthesis before it: the line the offence is reported on is the number's.
sub number_at {
    my ($code, $at) = @_;
    ++$at while substr($code, $at, 1) =~ /[(\s]/;
    return $at;
}

# The arguments of the call whose "(" is at $open: [text, offset] each, split at the commas of depth 0.
sub arguments {
    my ($code, $open) = @_;
    my ($depth, $start, @args) = (0, $open + 1);
    for (my $i = $open; $i < length $code; ++$i) {
        my $c = substr($code, $i, 1);
        if ($c eq '(' || $c eq '[' || $c eq '{') { ++$depth }
        elsif ($c eq ')' || $c eq ']' || $c eq '}') {
            if (--$depth == 0) {
                my $last = substr($code, $start, $i - $start);
                push @args, [ $last, $start ] if @args || $last =~ /\S/;
                return \@args;
            }
        } elsif ($c eq ',' && $depth == 1) {
            push @args, [ substr($code, $start, $i - $start), $start ];
            $start = $i + 1;
        } elsif ($c eq ';' && $depth <= 1) {
            return undef;
        }
    }
    return undef;
}

# The name of the function whose parameter $var is, looking back from $at: the nearest "name(... int var ...)".
# A lambda's parameter gives the name of the call the lambda is given to.
sub function_of {
    my ($code, $at, $var) = @_;
    my $before = substr($code, 0, $at);
    my $best;
    while ($before =~ /(\]|\b\w+)\s*\(([^()]*\b(?:int|unsigned|UINT|std::uint32_t|quint32)\s+\Q$var\E\b[^()]*)\)/g) {
        $best = [ $1, $-[0] ];
    }
    return undef unless $best;
    return $best->[0] if $best->[0] ne ']';
    my $head = substr($before, 0, $best->[1]);
    return $head =~ /.*\b(\w+)\s*\(/s ? $1 : ']';
}

my $handler_name = qr/command|cmd|control|notify|click|button/i;

sub is_id_subject {
    my ($code, $at, $subject) = @_;
    my ($var) = $subject =~ /(\w+)\s*$/;
    return 1 if $var =~ /^(?:command|commandId|commandID|controlId|controlID|cmd|nID|idCommand|idControl)$/;
    return 0 unless $var =~ /^(?:id|nId)$/ && $subject !~ /[.>]/;
    my $function = function_of($code, $at, $var);
    return defined $function && $function =~ $handler_name;
}

# ---- a file's own functions of an id call's name ----
# A file may define a function or method of the same name as an id call for another purpose (a test's byte writer
# Int(7), a file writer's w.Int(789)): its calls are that function's, not the window's. The definitions of the names
# of %calls in the file that pass no id on, free (outside every class) or members of a class of the file; a member
# that returns a reference to its own class chains (b.Int(1).Int(2)).
my $not_a_type = qr/^(?:return|else|case|throw|new|delete|co_return|co_yield|goto|sizeof|typedef|using|if|while|for|switch)$/;

sub declares_parameters {
    my $list = shift;
    return 1 if $list =~ /^\s*(?:void\s*)?$/;
    for my $parameter (split /,/, $list) {
        return 0 unless $parameter =~ /^\s*(?:const\s+)?[\w:<>]+(?:\s*[*&]+\s*|\s+)\w+\s*(?:=[^=].*)?$/s;
    }
    return 1;
}

# Whether a definition of an id call's name passes an id on (a program's wrapper, Btn2(int id, ...),
# Checked(Dialog* window, int box)): a parameter at one of the call's id positions is named like an id.
sub passes_an_id {
    my ($name, $parameters) = @_;
    my @names = map { /(\w+)\s*(?:=.*)?$/s ? $1 : '' } split /,/, $parameters;
    for my $form (@{ $calls{$name} }) {
        for my $p (@{ $form->[2] }) {
            return 1 if $p < @names && $names[$p] =~ /^(?:id|nI[dD]|cmd|box|item)$|I[dD]$|^(?:command|control|button|box)|(?:Box|Command|Control|Button)$/;
        }
    }
    return 0;
}

# Returns (free => {name => 1}, classes => [[start, end, type, {name => 1}]], chains => {name => 1}).
sub own_definitions {
    my $code = shift;
    my (@classes, %free, %chains);
    while ($code =~ /\b(?:struct|class)\s+(\w+)[^{;()]*\{/g) {
        my ($type, $open) = ($1, $+[0] - 1);
        my $depth = 0;
        my $close = length $code;
        for (my $i = $open; $i < length $code; ++$i) {
            my $c = substr($code, $i, 1);
            if ($c eq '{') { ++$depth }
            elsif ($c eq '}' && --$depth == 0) { $close = $i; last }
        }
        push @classes, [ $open, $close, $type, {} ];
        pos($code) = $open + 1;
    }
    while ($code =~ /\b([\w:<>]+)([\s*&]+)(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?[{;]/g) {
        my ($type, $pointer, $name, $parameters, $at) = ($1, $2, $3, $4, $-[3]);
        next unless $calls{$name} && $type !~ $not_a_type && declares_parameters($parameters);
        next if passes_an_id($name, $parameters);
        # The innermost class the definition is in.
        my ($inner) = sort { $b->[0] <=> $a->[0] } grep { $_->[0] < $at && $at < $_->[1] } @classes;
        if ($inner) {
            $inner->[3]{$name} = 1;
            $chains{$name} = 1 if $type eq $inner->[2] && $pointer =~ /&/;
        } else {
            $free{$name} = 1;
        }
    }
    return (\%free, \@classes, \%chains);
}

# Whether the call of $name at $at is to a function of the file itself: a bare call with a free definition of the
# name, or inside a class of the file that defines it; a call on a variable of such a class; a call chained on a
# call of a member that returns its own class.
sub is_own_call {
    my ($code, $at, $name, $free, $classes, $chains) = @_;
    my $before = substr($code, 0, $at);
    if ($before =~ /\)\s*(?:\.|->)\s*$/) {
        return $chains->{$name};
    }
    if ($before =~ /\b(\w+)\s*(?:\.|->)\s*$/) {
        my $receiver = $1;
        for my $class (grep { $_->[3]{$name} } @$classes) {
            return 1 if $code =~ /\b\Q$class->[2]\E\b\s*[*&]?\s*\b\Q$receiver\E\b\s*[;={(,)]/;
        }
        return 0;
    }
    return 0 if $before =~ /::\s*$/;
    my ($inner) = sort { $b->[0] <=> $a->[0] } grep { $_->[0] < $at && $at < $_->[1] } @$classes;
    return $inner->[3]{$name} ? 1 : 0 if $inner;
    return $free->{$name} ? 1 : 0;
}

# ---- the structures whose fields hold ids, from every source of the tree ----
# An int field counts when its name says command, control, button or box (checkBox, soundBox...), or when it is
# "id" in a structure whose name says so. Positions are the fields' order, as a brace table gives them. A file
# uses its own structure of a name; another file's only when the tree defines that name once.
my %structs; # type -> { file -> [positions] }
for my $file (@cpp_files) {
    my $code = $code_of{$file} // next;
    next unless $code =~ /\bstruct\b/;
    while ($code =~ /\bstruct\s+(\w+)\s*\{([^{}]*)\}\s*;/g) {
        my ($type, $body) = ($1, $2);
        my (@positions, $position);
        $position = 0;
        for my $declaration (split /;/, $body) {
            next unless $declaration =~ /^\s*((?:const\s+)?[\w:<>]+)([\s*&]+)(.+?)\s*$/s;
            my ($kind, $pointer, $names) = ($1, $2, $3);
            for my $field (split /,/, $names) {
                my $name = $field =~ /(\w+)\s*(?:=.*|\[.*)?$/s ? $1 : '';
                push @positions, $position
                    if $kind =~ /^(?:const\s+)?(?:int|unsigned|UINT)$/ && $pointer !~ /[*&]/
                    && ($name =~ /^(?:command\w*|cmd|control\w*|button\w*|box\w*|\w+Box|\w+Button|\w+Command|\w+Control)$/
                        || ($name eq 'id' && $type =~ /Command|Control|Button|Box|Element/));
                ++$position;
            }
        }
        $structs{$type}{$file} = \@positions;
    }
}

# ---- the scan ----
my (%count, $total);
for my $file (@sources) {
    my $code = $code_of{$file} // next;
    my @lines = split /\n/, $text_of{$file}, -1;
    my %found; # offset -> 1
    my ($own_free, $own_classes, $own_chains) = own_definitions($code);

    # Calls that take an id.
    while ($code =~ /\b(\w+)\s*(?:<[\w:\s*&,]*>\s*)?\(/g) {
        my ($name, $open) = ($1, $+[0] - 1);
        next unless $calls{$name};
        my $resume = pos($code);
        next if is_own_call($code, $-[0], $name, $own_free, $own_classes, $own_chains);
        pos($code) = $resume;
        if ($not_on{$name} && substr($code, 0, $-[0]) =~ /\b(\w+)\s*(?:\.|->)\s*$/) {
            my $receiver = $1;
            if (grep { $code =~ /\b\Q$_\E\b\s*[*&]?\s*\b\Q$receiver\E\b\s*[;={(,)]/ } @{ $not_on{$name} }) {
                pos($code) = $resume;
                next;
            }
        }
        my $args = arguments($code, $open) or next;
        for my $form (@{ $calls{$name} }) {
            my ($min, $max, $positions) = @$form;
            next if @$args < $min || @$args > $max;
            for my $p (@$positions) {
                next unless $p < @$args;
                my ($arg, $offset) = @{ $args->[$p] };
                next unless $arg =~ /^\s*$literal\s*$/ && number_of($arg) > 0;
                $found{ number_at($code, $offset) } = 1;
            }
            last;
        }
        pos($code) = $resume;
    }

    # Message map entries: {Notify::Clicked, 1000, &CDlg::OnOk} and ranges {Notify::Clicked, 1000, 1005, &...}.
    while ($code =~ /\bNotify::\w+\s*,((?:\s*$literal\s*,)+)\s*&/g) {
        my ($list, $start) = ($1, $-[1]);
        while ($list =~ /($literal)/g) {
            $found{ number_at($code, $start + $-[1]) } = 1 if number_of($1) > 0;
        }
    }

    # case N: and x == N on an id that a command, notification or click handler receives.
    while ($code =~ /\bswitch\s*\(\s*([\w.>-]+?)\s*\)\s*\{/g) {
        my ($subject, $at, $body) = ($1, $-[0], $+[0] - 1);
        next unless is_id_subject($code, $at, $subject);
        my $depth = 0;
        for (my $i = $body; $i < length $code; ++$i) {
            my $c = substr($code, $i, 1);
            if ($c eq '{') { ++$depth }
            elsif ($c eq '}') { last if --$depth == 0 }
            elsif ($depth == 1 && substr($code, $i, 5) eq 'case ' && substr($code, $i) =~ /^case\s+($literal)\s*:/) {
                $found{ number_at($code, $i + $-[1]) } = 1 if number_of($1) > 0;
            }
        }
    }
    while ($code =~ /([\w.>-]*\w)\s*[!=]=\s*($literal)(?![\w.])/g) {
        my ($subject, $number, $at) = ($1, $2, $-[2]);
        next unless number_of($number) > 0 && is_id_subject($code, $-[0], $subject);
        $found{ number_at($code, $at) } = 1;
    }

    # Tables of ids: int kButtons[] = {1001, 1002}, std::array<int, 2> kIds{...}.
    while ($code =~ /\b(?:int|unsigned|UINT)\s+(\w*(?:Ids?|IDs?|Controls?|Buttons?|Commands?|Boxes))\s*\[[^\]]*\]\s*=?\s*\{([^{}]*)\}/g) {
        my ($list, $start) = ($2, $-[2]);
        while ($list =~ /(?<![\w.])($literal)(?![\w.])/g) {
            $found{ number_at($code, $start + $-[1]) } = 1 if number_of($1) > 0;
        }
    }

    # Tables of structures whose field holds an id (the structures of the whole tree, see below):
    # kFlaggedCommands[] = {{2226, 11053}, ...}, std::array<VoiceRow, 7> table{{{1, 1006, ...}, ...}}.
    for my $type (keys %structs) {
        my $definitions = $structs{$type};
        my $own = $definitions->{$file} // (keys %$definitions == 1 ? (values %$definitions)[0] : undef);
        next unless $own && @$own && $code =~ /\b\Q$type\E\b/;
        my @positions = @$own;
        while ($code =~ /\b\Q$type\E\b\s*(?:,[^;{}()<>]*)?>?\s*\w+\s*(?:\[[^\]]*\])?\s*=?\s*\{/g) {
            my $open = $+[0] - 1;
            my $resume = pos($code);
            # std::array's own braces: {{ {..}, {..} }}.
            $open += $-[1] if substr($code, $open) =~ /^\{\s*(\{)\s*\{/;
            my $depth = 0;
            for (my $i = $open; $i < length $code; ++$i) {
                my $c = substr($code, $i, 1);
                if ($c eq '{') {
                    ++$depth;
                    next unless $depth == 2;
                    my $args = arguments($code, $i) or next;
                    for my $p (@positions) {
                        next unless $p < @$args;
                        my ($arg, $offset) = @{ $args->[$p] };
                        next unless $arg =~ /^\s*$literal\s*$/ && number_of($arg) > 0;
                        $found{ number_at($code, $offset) } = 1;
                    }
                } elsif ($c eq '}') {
                    last if --$depth == 0;
                } elsif ($c eq ';' && $depth == 0) {
                    last;
                }
            }
            pos($code) = $resume;
        }
    }

    next unless %found;
    # Offsets to lines.
    my @starts = (0);
    push @starts, $+[0] while $code =~ /\n/g;
    my %on_line;
    for my $offset (keys %found) {
        my ($low, $high) = (0, $#starts);
        while ($low < $high) {
            my $mid = int(($low + $high + 1) / 2);
            if ($starts[$mid] <= $offset) { $low = $mid } else { $high = $mid - 1 }
        }
        $on_line{ $low + 1 }++;
    }
    my $folder = $file =~ m{^(.*)/} ? $1 : '.';
    for my $line (sort { $a <=> $b } keys %on_line) {
        $count{$folder} += $on_line{$line};
        $total += $on_line{$line};
        next if $all && !$verbose;
        my $shown = $lines[ $line - 1 ] // '';
        $shown =~ s/^\s+//;
        $shown =~ s/\s+$//;
        print "$file:$line: $shown\n";
    }
}

$total //= 0;
if ($all) {
    printf "%6d  %s\n", $count{$_}, $_ for sort keys %count;
    printf "%6d  raw ids in all\n", $total;
    exit 0;
}
if ($total) {
    print "$total raw control or command ids in the checked files: name them in the program's control_ids.h\n";
    exit 1;
}
print "no raw control or command id in " . scalar(@sources) . " files\n";
exit 0;
