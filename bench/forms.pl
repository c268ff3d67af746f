#!/usr/bin/perl
# Writes each tool's form of the benchmark's rules into a folder:
#   perl forms.pl RULES.tsv LETTERS OUT_DIR
# RULES.tsv holds the Greek-to-Latin rules, one "search<TAB>replacement" a
# line, longest searches first and consonant rules before vowel pairs of the
# same length (the order sed needs). LETTERS is the ASCII corpus's set of
# characters other than blank and line end, for the word count table.
use strict;
use warnings;

my ($rulesFile, $letters, $dir) = @ARGV;
die "usage: forms.pl RULES.tsv LETTERS OUT_DIR\n" unless defined $dir;

sub slurpRules {
    open my $in, '<:raw', $rulesFile or die "$rulesFile: $!\n";
    my @rules;
    while (my $line = <$in>) {
        chomp $line;
        my ($search, $replacement) = split /\t/, $line;
        push @rules, [$search, $replacement];
    }
    return @rules;
}

sub writeFile {
    my ($name, $text) = @_;
    open my $out, '>:raw', "$dir/$name" or die "$dir/$name: $!\n";
    print $out $text;
    close $out or die "$dir/$name: $!\n";
}

sub codePoints {
    my ($bytes) = @_;
    my $text = $bytes;
    utf8::decode($text) or die "not UTF-8: $bytes\n";
    return map { sprintf 'U+%04X', ord } split //, $text;
}

my @rules = slurpRules();

# --- transliteration ---------------------------------------------------
my $velora = "c Greek to Latin, longest match first\nbegin > utf8\n";
$velora .= "'$_->[0]' > '$_->[1]'\n" for @rules;
writeFile('translit.vlt', $velora);

# perl: one alternation, longest alternatives first, and a hash lookup.
my $perl = "my %latin = (\n";
$perl .= "  '$_->[0]' => '$_->[1]',\n" for @rules;
$perl .= ");\nmy \$alternatives = join '|', map { quotemeta }\n";
$perl .= "  sort { length(\$b) <=> length(\$a) } keys %latin;\n";
$perl .= "my \$re = qr/(\$alternatives)/;\n";
$perl .= "while (<STDIN>) { s/\$re/\$latin{\$1}/g; print; }\n";
writeFile('translit.pl', $perl);

# sed: one s///g per rule, in the file's order.
writeFile('translit.sed', join '', map { "s/$_->[0]/$_->[1]/g\n" } @rules);

# TECkit: a Unicode pass, one rule per change; longer matches win.
my $teckit = "LHSName \"bench-greek\"\nRHSName \"bench-latin\"\npass(Unicode)\n";
$teckit .= join(' ', codePoints($_->[0])) . ' > ' . join(' ', codePoints($_->[1])) . "\n"
  for @rules;
writeFile('translit.map', $teckit);

# ICU: rules are tried in order at each position, the first that matches
# wins, so longest first.
writeFile('translit.icu', join '', map { "$_->[0] > $_->[1] ;\n" } @rules);

# --- 26-letter substitution: each letter by the next, z by a --------------
my @alphabet = ('a' .. 'z');
my $rot = "c each small letter becomes the next one\n";
$rot .= "'$alphabet[$_]' > '" . $alphabet[($_ + 1) % 26] . "'\n" for 0 .. 25;
writeFile('letters.vlt', $rot);

# --- a code page to another: ISO-8859-7 (Greek) to CP737 (DOS Greek) -----
# Every byte has a change: its character in the other code page, or the
# byte itself where either code page lacks it (no such byte is in the text).
use Encode ();
my $codepage = "c ISO-8859-7 to CP737, one change per byte\nbegin > binary\n";
my $trSet    = '';
for my $byte (0 .. 255) {
    my $char = eval { Encode::decode('iso-8859-7', chr $byte, Encode::FB_CROAK) };
    my $other = defined $char ? eval { Encode::encode('cp737', $char, Encode::FB_CROAK) } : undef;
    my $to = defined $other ? ord $other : $byte;
    $codepage .= "d$byte > d$to\n";
    $trSet    .= sprintf '\\%03o', $to;
}
writeFile('codepage.vlt', $codepage);
writeFile('codepage.tr',  $trSet);

# --- context: word starts and ends, neighbouring classes ------------------
my $small = join '', 'a' .. 'z';
my $capitals = uc $small;
(my $consonants = $small) =~ s/[aeiou]//g;
$consonants .= uc $consonants;
writeFile('context.vlt', <<"TABLE");
c Context rules: what precedes a match is the output written so far, what
c follows it the input still to come.
begin > store(letter) '$small$capitals'
        store(vowel) 'aeiouAEIOU'
        store(consonant) '$consonants'
        endstore
'th' prec(letter) > dup
'th' > 'TH'
'e' prec(consonant) fol(vowel) > 'E'
's' wd(letter) > 'S'
'ed' fol(letter) > dup
'ed' > 'ED'
'o' prec(vowel) > 'O'
'n' fol(vowel) > 'N'
TABLE
writeFile('context.pl', <<"PERL");
while (<STDIN>) {
  s/(?<![A-Za-z])th/TH/g;
  s/(?<=[$consonants])e(?=[aeiouAEIOU])/E/g;
  s/(?<=[A-Za-z])s(?=[A-Za-z])/S/g;
  s/ed(?![A-Za-z])/ED/g;
  s/(?<=[aeiouAEIOU])o/O/g;
  s/n(?=[aeiouAEIOU])/N/g;
  print;
}
PERL

# --- word and line count ----------------------------------------------
# The text is stored away a line at a time; a blank, line end or the end
# of the input right after a character that is neither ends a word.
my $count = <<"TABLE";
c Counts lines and words (runs of characters other than blank and line
c end) and writes "LINES WORDS" at the end instead of the text.
begin > store(lines) '0' store(words) '0' store(other) '$letters' store(text)
' ' prec(other) > incr(words) dup
nl prec(other) > incr(lines) incr(words) store(text)
nl > incr(lines) store(text)
endfile prec(other) > incr(words) do(report)
endfile > do(report)
define(report) > endstore out(lines) ' ' out(words) nl endfile
TABLE
writeFile('count.vlt', $count);

writeFile('empty.vlt', "c no changes: the input passes through unchanged\n");
